#pragma once
/// Keeps the walkable area in step with a changing map. Shortly after the scene starts
/// every surface of `navMeshSurfacesList` is rebuilt in full; after that, an object whose
/// shape changed (through its GeometryHelperForNavMeshUpdater) has its old build sources
/// taken out of each surface's source list, the new ones inside its bounds collected, and
/// the surfaces rebuilt from those lists one after the other, without collecting the whole
/// scene again. Rebuilds run in the background on the navigation seam and cover the bounds
/// of `worldArea`.

#include <memory>
#include <utility>
#include <vector>

#include "core/MainRefs.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/AsyncOperation.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routine.h"

namespace ash {

class NavMeshUpdater : public MainRefs {
    ASH_COMPONENT(NavMeshUpdater)
public:
    /// Seconds from the first frame to the full rebuild.
    static constexpr float kFullRebuildDelay = 0.15f;
    /// Seconds from a change to its refresh.
    static constexpr float kRefreshDelay = 0.1f;

    NavMeshUpdater() = default;
    /// A copy keeps the designer fields; its source lists start empty.
    NavMeshUpdater(const NavMeshUpdater& o)
        : MainRefs(o), navMeshSurfacesList(o.navMeshSurfacesList), worldArea(o.worldArea) {}

    // ---- fields, in declaration order ----
    /// The surfaces kept up to date. Designer-set.
    std::vector<Ref<NavMeshSurface>> navMeshSurfacesList;
    /// Its bounds are the region every rebuild covers. Designer-set.
    Ref<Collider> worldArea;
    /// The current source list of each surface, in the order of navMeshSurfacesList.
    std::vector<std::pair<Ref<NavMeshSurface>, std::vector<NavMeshBuildSource>>> pair;

    template <class F>
    static void Describe(F& f) {
        f.Field("navMeshSurfacesList", &NavMeshUpdater::navMeshSurfacesList);
        f.Field("worldArea", &NavMeshUpdater::worldArea);
    }

    /// First frame: references, the full rebuild routine, and each surface's complete
    /// source list as it stands now.
    void Start() override;

    /// Starts a refresh: after kRefreshDelay seconds the sources of `collidersList` leave
    /// every surface's list, the sources inside `bounds` join it when `collectSources`,
    /// and the surfaces are rebuilt one after the other. Called by the geometry helpers.
    /// @param[in] collidersList   the colliders the object contributed (copied now)
    /// @param[in] bounds          world box; only limits which new sources are collected
    /// @param[in] collectSources  whether the object still has geometry to walk around
    void DelayedUpdate(const std::vector<Ref<Collider>>& collidersList, const Bounds& bounds, bool collectSources);

    /// The sources inside `bounds` by the surface's collection settings: its layer mask,
    /// geometry kind and default area, the markups of the area modifiers (those below this
    /// updater's object for a surface collecting children, else every active one), without
    /// the geometry of agents and obstacles when the surface drops them.
    std::vector<NavMeshBuildSource> CollectSourcesInBounds(const NavMeshSurface& surface, const Bounds& bounds) const;

    /// The stored source list of `surface`, or none.
    const std::vector<NavMeshBuildSource>* SourcesOf(const NavMeshSurface* surface) const;
    /// Refreshes started and not yet finished (the full rebuild counts as one).
    int RefreshesInProgress() const { return inProgress_; }
    /// Simulated seconds at which the last refresh (or the full rebuild) finished; -1 none.
    double LastRefreshTime() const { return lastRefreshTime_; }
    /// Refreshes finished, the full rebuild not counted.
    int RefreshesDone() const { return refreshesDone_; }
    bool FullRebuildDone() const { return fullRebuildDone_; }

    /// Surfaces, sources per surface, refreshes in progress, last refresh time.
    void DumpState(nlohmann::json& out) const override;

private:
    Routine FullRebuild();
    Routine PartialRefresh(std::vector<Ref<Collider>> colliders, Bounds bounds, bool collectSources);
    /// The surface's list in `pair` (made when missing).
    std::vector<NavMeshBuildSource>& ListOf(NavMeshSurface* surface);
    /// Starts the background rebuild of the surface's mesh from `sources` over the world area.
    std::shared_ptr<AsyncOperation> StartRebuild(NavMeshSurface& surface, const std::vector<NavMeshBuildSource>& sources);
    Bounds WorldBounds(const NavMeshSurface& surface, const std::vector<NavMeshBuildSource>& sources) const;

    int inProgress_ = 0;
    int refreshesDone_ = 0;
    bool fullRebuildDone_ = false;
    double lastRefreshTime_ = -1.0;
};

}  // namespace ash
