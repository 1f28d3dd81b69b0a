/*
 * Keeps the line's points and gives them out as stored or in world units; reads and writes by
 * index are bounds-checked, so a bad index does no harm to the list.
 */
#include "platform/ui/LineRenderer.h"

#include "platform/scene/GameObject.h"

namespace ash {

// A negative count is taken as 0 and empties the line; unclamped, the cast would turn it into a
// huge size.
void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(0, n)), Vector3::zero()); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) return;
    points_[static_cast<size_t>(index)] = p;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points need no conversion, and without a transform there is nothing to convert
    // by.
    if (useWorldSpace || !transform()) return points_;
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (const Vector3& p : points_) out.push_back(transform()->TransformPoint(p));
    return out;
}

void LineRenderer::DumpState(nlohmann::json& out) const {
    Component::DumpState(out);
    nlohmann::json pts = nlohmann::json::array();
    for (const Vector3& p : points_) pts.push_back({p.x, p.y, p.z});
    out["positions"] = std::move(pts);
}

}  // namespace ash
