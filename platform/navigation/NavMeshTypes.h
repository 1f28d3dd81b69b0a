#pragma once
/// Plain records of the navigation seam: build settings, build sources and markups, query
/// results and paths. World units are metres, angles degrees.
///
/// Areas are numbered 0–31 as in the editor: 0 "Walkable", 1 "Not Walkable" (solid but
/// never walked on), 2 "Jump", the rest free for the designer. An area mask has bit n for
/// area n; NavMesh::AllAreas (-1) takes every area.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace ash {

class Component;
class Transform;

namespace NavMeshAreas {
constexpr int Walkable = 0;
constexpr int NotWalkable = 1;
constexpr int Jump = 2;
constexpr int Count = 32;
}  // namespace NavMeshAreas

/// How a surface picks the objects it collects: every object, the objects inside its
/// volume, or only its own object and the objects below it.
enum class CollectObjects { All = 0, Volume = 1, Children = 2 };

/// Which geometry is collected. This build is headless and has no render meshes, so both
/// kinds collect the colliders' shapes.
enum class NavMeshCollectGeometry { RenderMeshes = 0, PhysicsColliders = 1 };

enum class NavMeshBuildSourceShape { Mesh = 0, Terrain = 1, Box = 2, Sphere = 3, Capsule = 4, ModifierBox = 5 };

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

/// Which agents avoid one another and how carefully (higher looks further).
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4
};

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

/// What a mesh is built for: the walking agent's sizes and the voxel grid.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5f;  ///< metres; walkable area keeps this far from walls
    float agentHeight = 2.0f;  ///< metres of clearance needed above the floor
    float agentSlope = 45.0f;  ///< steepest walkable slope, degrees
    float agentClimb = 0.75f;  ///< highest step walked up, metres
    float minRegionArea = 2.0f;  ///< square metres (kept for the designer; islands are not culled)
    bool overrideVoxelSize = false;
    float voxelSize = 0.1666667f;  ///< metres per cell when overridden, else agentRadius / 3
    bool overrideTileSize = false;
    int tileSize = 64;  ///< cells per tile side when overridden (clamped to 16–128)

    /// The horizontal cell size used, metres.
    float CellSize() const;
    /// The vertical cell size used, metres.
    float CellHeight() const { return CellSize() * 0.5f; }
    /// The tile side used, in cells.
    int TileSizeCells() const;
    /// The tile side used, metres.
    float TileWorldSize() const { return CellSize() * static_cast<float>(TileSizeCells()); }
    bool operator==(const NavMeshBuildSettings&) const = default;
};

/// A triangle mesh in its own space: three indices per triangle.
struct NavMeshSourceMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool operator==(const NavMeshSourceMesh&) const = default;
};

/// One piece of geometry with its area, as collected from the scene.
///
/// Box: `size` is the full world size along the box's own axes, centred at `position`,
/// turned by `rotation`. Sphere: `size.x` is the world diameter. Capsule: `size.x` the
/// world diameter and `size.y` the full world height along the capsule's own y axis.
/// Mesh: `mesh` in its own space, placed by `position`, `rotation` and `scale`.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    Vector3 size = Vector3::one();
    std::shared_ptr<const NavMeshSourceMesh> mesh;
    int area = NavMeshAreas::Walkable;
    /// The scene component the geometry came from (none for hand-made sources).
    Ref<Component> component;

    /// World-space box around the geometry.
    Bounds WorldBounds() const;
    /// Same shape, pose, size, area and component (meshes compared by content).
    bool operator==(const NavMeshBuildSource& o) const;
};

/// Changes the collected sources of an object subtree: override its area or leave it out.
struct NavMeshBuildMarkup {
    bool overrideArea = false;
    int area = 0;
    bool ignoreFromBuild = false;
    /// The subtree's root; the deepest markup above a collider applies to it.
    Transform* root = nullptr;
};

/// Result of a nearest-point query.
struct NavMeshHit {
    Vector3 position;  ///< the point found on the mesh
    Vector3 normal;
    float distance = 0;  ///< metres from the query point
    int mask = 0;        ///< area mask bit of the polygon found
    bool hit = false;
};

/// A computed path: its corner points from start to end.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the corner-to-corner distances, metres.
    float Length() const;
};

/// Which mesh (agent type) and which areas a query may use.
struct NavMeshQueryFilter {
    int agentTypeID = 0;
    int areaMask = -1;
};

}  // namespace ash
