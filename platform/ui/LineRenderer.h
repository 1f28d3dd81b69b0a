#pragma once
/// A line drawn through a list of points (the route preview's footsteps). Headless: it
/// keeps its points, width and colour for the dump and the tests.

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class LineRenderer : public Behaviour {
    ASH_COMPONENT(LineRenderer)
public:
    bool useWorldSpace = true;     ///< the points are world positions (else local to the node)
    float width = 0.5f;            ///< metres
    Color color = Color::white();

    template <class F>
    static void Describe(F& f) {
        f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        f.Field("width", &LineRenderer::width);
        f.Field("color", &LineRenderer::color);
        f.Field("positions", &LineRenderer::points_);  // a line drawn by the designer
    }

    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Grows with copies of the origin or drops points from the end.
    void SetPositionCount(int n);
    /// The point at `index` (the origin outside the list).
    Vector3 GetPosition(int index) const;
    /// Sets the point at `index`; ignored outside the list.
    void SetPosition(int index, const Vector3& p);
    void SetPositions(const std::vector<Vector3>& points) { points_ = points; }
    const std::vector<Vector3>& positions() const { return points_; }
    /// The points in world units (the screen picture projects them through the camera).
    std::vector<Vector3> WorldPositions() const;

    /// The points, width and colour.
    void DumpState(nlohmann::json& out) const override;

private:
    std::vector<Vector3> points_;
};

}  // namespace ash
