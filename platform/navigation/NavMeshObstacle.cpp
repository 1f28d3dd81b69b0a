/*
 * Gives an obstacle's shape in world terms, computed afresh from its transform on each call, and
 * keeps the obstacle registered with the navigation system while enabled.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/scene/GameObject.h"

namespace ash {

bool ParseEnumName(std::string_view text, NavMeshObstacleShape& out) {
    // An unknown name returns false and leaves `out` as it was.
    if (text == "Capsule") out = NavMeshObstacleShape::Capsule;
    else if (text == "Box") out = NavMeshObstacleShape::Box;
    else return false;
    return true;
}

Vector3 NavMeshObstacle::WorldCenter() const { return transform()->TransformPoint(center); }

Vector3 NavMeshObstacle::WorldHalfExtents() const {
    Vector3 s = transform()->lossyScale();
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    if (shape == NavMeshObstacleShape::Box) return Vector3::Scale(size, s) * 0.5f;
    // The capsule stands along local y: radius 0.5 and height 2 with scale (2, 1, 1) give r = 1, h
    // = 2 and half extents (1, 1, 1).
    float r = std::fabs(radius) * std::max(s.x, s.z);
    float h = std::max(std::fabs(height) * s.y, 2.0f * r);
    return {r, h * 0.5f, r};
}

float NavMeshObstacle::WorldYaw() const {
    Vector3 f = transform()->rotation() * Vector3::forward();
    // A forward axis pointing almost straight up or down has no heading, so 0 is returned.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0.0f;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

void NavMeshObstacle::OnEnable() { engine().GetSystem<NavMeshSystem>().AddObstacle(this); }

void NavMeshObstacle::OnDisable() {
    if (auto* s = engine().FindSystem<NavMeshSystem>()) s->RemoveObstacle(this);
}

}  // namespace ash
