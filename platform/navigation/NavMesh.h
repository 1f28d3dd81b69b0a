#pragma once
/// Queries on the live navigation meshes of the current engine.

#include <string_view>

#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshTypes.h"

namespace ash {

struct NavMesh {
    static constexpr int AllAreas = -1;

    /// The mesh point nearest to `sourcePosition` within `maxDistance` metres, on a polygon
    /// of an area in `areaMask`, over every live mesh. False (hit.hit false, position at
    /// infinity) when there is none.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    /// The same on the meshes of the filter's agent type.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               const NavMeshQueryFilter& filter);
    /// A path between two points on (or within 2 metres of) the mesh. True for a complete
    /// or partial path (see path.status); false when either end is off the mesh.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask, NavMeshPath& path);
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                              const NavMeshQueryFilter& filter, NavMeshPath& path);
    /// True when a complete walkable path joins the two points.
    static bool HasPath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask = AllAreas);
    /// Walks the mesh surface in a straight line; true when an edge stops it before
    /// `targetPosition` (hit: where it stopped).
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask);

    /// "Walkable" 0, "Not Walkable" 1, "Jump" 2; -1 for other names.
    static int GetAreaFromName(std::string_view name);
    /// Travel cost per metre on an area (1 by default, 2 for "Jump").
    static void SetAreaCost(int areaIndex, float cost);
    static float GetAreaCost(int areaIndex);

    /// Makes mesh data live; returns its instance id (0 without an engine).
    static int AddNavMeshData(const std::shared_ptr<NavMeshData>& data);
    static void RemoveNavMeshData(int instanceId);
};

}  // namespace ash
