#pragma once
/// A navigation surface: the build and collection settings of one agent type's mesh, and
/// the mesh data built with them. While enabled its data is live (agents walk on it,
/// queries see it). With `bakeOnEnable` (the default) an enabled surface that has no data
/// yet is built from the scene as it stands at the first navigation query, navigation
/// step or read of its data; this stands in for a mesh baked ahead of time.

#include <memory>
#include <vector>

#include "platform/navigation/AsyncOperation.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace ash {

bool ParseEnumName(std::string_view text, CollectObjects& out);
bool ParseEnumName(std::string_view text, NavMeshCollectGeometry& out);

class NavMeshSurface : public Behaviour {
    ASH_COMPONENT(NavMeshSurface)
public:
    NavMeshSurface() = default;
    /// Copies the settings; the copy has no mesh data of its own.
    NavMeshSurface(const NavMeshSurface& o);
    ~NavMeshSurface() override;

    template <class F>
    static void Describe(F& f) {
        f.Field("agentTypeID", &NavMeshSurface::agentTypeID);
        f.Field("agentRadius", &NavMeshSurface::agentRadius);
        f.Field("agentHeight", &NavMeshSurface::agentHeight);
        f.Field("agentSlope", &NavMeshSurface::agentSlope);
        f.Field("agentClimb", &NavMeshSurface::agentClimb);
        f.Field("minRegionArea", &NavMeshSurface::minRegionArea);
        f.Field("overrideVoxelSize", &NavMeshSurface::overrideVoxelSize);
        f.Field("voxelSize", &NavMeshSurface::voxelSize);
        f.Field("overrideTileSize", &NavMeshSurface::overrideTileSize);
        f.Field("tileSize", &NavMeshSurface::tileSize);
        f.Field("collectObjects", &NavMeshSurface::collectObjects);
        f.Field("size", &NavMeshSurface::size);
        f.Field("center", &NavMeshSurface::center);
        f.Field("layerMask", &NavMeshSurface::layerMask);
        f.Field("useGeometry", &NavMeshSurface::useGeometry);
        f.Field("defaultArea", &NavMeshSurface::defaultArea);
        f.Field("ignoreNavMeshAgent", &NavMeshSurface::ignoreNavMeshAgent);
        f.Field("ignoreNavMeshObstacle", &NavMeshSurface::ignoreNavMeshObstacle);
        f.Field("bakeOnEnable", &NavMeshSurface::bakeOnEnable);
    }

    // ---- build settings ----
    int agentTypeID = 0;
    float agentRadius = 0.5f;   ///< metres
    float agentHeight = 2.0f;   ///< metres
    float agentSlope = 45.0f;   ///< degrees
    float agentClimb = 0.75f;   ///< metres
    float minRegionArea = 2.0f; ///< square metres
    bool overrideVoxelSize = false;
    float voxelSize = 0.1666667f;  ///< metres
    bool overrideTileSize = false;
    int tileSize = 64;             ///< cells

    // ---- collection settings ----
    CollectObjects collectObjects = CollectObjects::All;
    Vector3 size{10, 10, 10};  ///< the volume (CollectObjects::Volume), local units
    Vector3 center{0, 2, 0};   ///< the volume's centre, local space
    int layerMask = -1;        ///< layers collected (bit n = layer n)
    NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::RenderMeshes;
    int defaultArea = NavMeshAreas::Walkable;
    bool ignoreNavMeshAgent = true;     ///< drop the geometry of objects carrying an agent
    bool ignoreNavMeshObstacle = true;  ///< drop the geometry of objects carrying an obstacle
    bool bakeOnEnable = true;

    NavMeshBuildSettings GetBuildSettings() const;
    /// Markups from the modifiers: those below this object for CollectObjects::Children,
    /// else every enabled modifier; only modifiers on collected layers affecting this
    /// surface's agent type.
    std::vector<NavMeshBuildMarkup> CollectMarkups() const;
    /// The complete source list by this surface's own settings.
    std::vector<NavMeshBuildSource> CollectSources() const;
    /// Drops sources of objects carrying an agent or an obstacle, as the flags ask.
    void RemoveIgnoredSources(std::vector<NavMeshBuildSource>& sources) const;
    /// The world volume a build covers: the volume box (CollectObjects::Volume) or the box
    /// around the sources.
    Bounds CalculateWorldBounds(const std::vector<NavMeshBuildSource>& sources) const;

    /// Collects and builds new data at once, and makes it live when enabled.
    void BuildNavMesh();
    /// Collects and refreshes `data` in the background.
    std::shared_ptr<AsyncOperation> UpdateNavMesh(const std::shared_ptr<NavMeshData>& data);

    /// The surface's mesh data; a surface waiting for its first bake is baked now.
    const std::shared_ptr<NavMeshData>& navMeshData() const;
    /// Replaces the data (the old one stops being live).
    void SetNavMeshData(std::shared_ptr<NavMeshData> data);
    void AddData();
    void RemoveData();

    /// Enabled surfaces of the running scene, in creation order.
    static std::vector<NavMeshSurface*> activeSurfaces();

    void OnEnable() override;
    void OnDisable() override;
    void DumpState(nlohmann::json& out) const override;

private:
    std::shared_ptr<NavMeshData> data_;
    int instanceId_ = 0;
    bool building_ = false;
};

}  // namespace ash
