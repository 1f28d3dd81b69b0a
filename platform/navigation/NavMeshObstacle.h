#pragma once
/// Something agents must go around (a parked truck, a crate). A carving obstacle cuts its
/// shape, widened by the agent radius, out of every live mesh; when it moves more than
/// `carvingMoveThreshold` the cut follows (with `carveOnlyStationary`, only after it has
/// stood still for `carvingTimeToStationary`). A non-carving obstacle stays in the mesh and
/// the agents steer around it like around another agent. Disabling it lifts it.

#include "platform/navigation/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace ash {

bool ParseEnumName(std::string_view text, NavMeshObstacleShape& out);

class NavMeshObstacle : public Behaviour {
    ASH_COMPONENT(NavMeshObstacle)
public:
    template <class F>
    static void Describe(F& f) {
        f.Field("shape", &NavMeshObstacle::shape);
        f.Field("center", &NavMeshObstacle::center);
        f.Field("size", &NavMeshObstacle::size);
        f.Field("radius", &NavMeshObstacle::radius);
        f.Field("height", &NavMeshObstacle::height);
        f.Field("carving", &NavMeshObstacle::carving);
        f.Field("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary);
        f.Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
        f.Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary);
    }

    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;                  ///< local space
    Vector3 size = Vector3::one();   ///< box, local units
    float radius = 0.5f;             ///< capsule, local units
    float height = 2.0f;             ///< capsule, local units
    bool carving = false;
    bool carveOnlyStationary = true;
    float carvingMoveThreshold = 0.1f;     ///< metres
    float carvingTimeToStationary = 0.5f;  ///< seconds

    /// World centre of the shape.
    Vector3 WorldCenter() const;
    /// World half sizes along the shape's own axes (capsule: radius, half height, radius).
    Vector3 WorldHalfExtents() const;
    /// Heading of the shape about the vertical axis, degrees.
    float WorldYaw() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ash
