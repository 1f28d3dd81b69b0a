/*
 * Maintains a list of build sources per surface and rebuilds the surfaces' meshes in coroutines.
 * Start fills the lists and launches FullRebuild, which collects each surface's sources afresh
 * instead of reading the stored lists. DelayedUpdate launches PartialRefresh, which edits the
 * stored list of each live surface and builds from the result. Both routines go through
 * StartRebuild and wait for one surface's operation before turning to the next. They share `pair`,
 * the counters and the finish time, and several refreshes may be under way at once.
 */
#include "navigation/NavMeshUpdater.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/GameObject.h"

namespace ash {

void NavMeshUpdater::Start() {
    MainRefs::Start();
    StartCoroutine(FullRebuild());
    // A surface that reads as null gets no entry, so `pair` can be shorter than
    // navMeshSurfacesList; look entries up by surface, not by index.
    for (const Ref<NavMeshSurface>& ref : navMeshSurfacesList)
        if (NavMeshSurface* s = ref.get()) ListOf(s) = s->CollectSources();
}

// Finds the entry by pointer identity. Adding an entry can move the others, so the returned
// reference must not be kept across a later call that may add one.
std::vector<NavMeshBuildSource>& NavMeshUpdater::ListOf(NavMeshSurface* surface) {
    for (auto& [ref, list] : pair)
        if (ref.get() == surface) return list;
    pair.emplace_back(Ref<NavMeshSurface>(surface), std::vector<NavMeshBuildSource>{});
    return pair.back().second;
}

// Unlike ListOf this adds nothing: null means the surface has no entry, while an entry without
// sources gives a pointer to an empty list.
const std::vector<NavMeshBuildSource>* NavMeshUpdater::SourcesOf(const NavMeshSurface* surface) const {
    for (const auto& [ref, list] : pair)
        if (ref.get() == surface) return &list;
    return nullptr;
}

Bounds NavMeshUpdater::WorldBounds(const NavMeshSurface& surface, const std::vector<NavMeshBuildSource>& sources) const {
    if (const Collider* area = worldArea.get()) return area->bounds();
    // without a world area the surface's own box around its sources is rebuilt
    return surface.CalculateWorldBounds(sources);
}

std::shared_ptr<AsyncOperation> NavMeshUpdater::StartRebuild(NavMeshSurface& surface,
                                                              const std::vector<NavMeshBuildSource>& sources) {
    std::shared_ptr<NavMeshData> data = surface.navMeshData();
    if (!data) {
        // a surface that was never baked gets its data now and is built in the background
        data = std::make_shared<NavMeshData>(surface.agentTypeID);
        data->name = surface.gameObject()->name();
        // The surface receives the data object first, and the build below then updates that same
        // object.
        surface.SetNavMeshData(data);
    }
    return NavMeshBuilder::UpdateNavMeshDataAsync(data, surface.GetBuildSettings(), sources,
                                                  WorldBounds(surface, sources));
}

Routine NavMeshUpdater::FullRebuild() {
    // Counted before the delay, so RefreshesInProgress already includes a routine that is still
    // waiting.
    ++inProgress_;
    co_await WaitForSeconds{kFullRebuildDelay};
    // Works on a copy, because the routine suspends inside the loop and a change to the member
    // list in between would invalidate the iteration.
    const std::vector<Ref<NavMeshSurface>> surfaces = navMeshSurfacesList;
    for (const Ref<NavMeshSurface>& ref : surfaces) {
        NavMeshSurface* s = ref.get();
        if (!s) continue;
        // the scene as it stands now: what the restore switched on or off is built as it is
        std::shared_ptr<AsyncOperation> op = StartRebuild(*s, s->CollectSources());
        // a plain pointer: the operation is kept alive by `op` in this routine's frame
        const AsyncOperation* pending = op.get();
        co_await WaitUntil{[pending] { return pending->isDone(); }};
    }
    --inProgress_;
    // Set after the last surface, and also when the list held no live surface at all.
    fullRebuildDone_ = true;
    lastRefreshTime_ = Time::time();
}

void NavMeshUpdater::DelayedUpdate(const std::vector<Ref<Collider>>& collidersList, const Bounds& bounds,
                                   bool collectSources) {
    StartCoroutine(PartialRefresh(collidersList, bounds, collectSources));
}

// The colliders and the box are taken by value: DelayedUpdate only has references, which may no
// longer be valid when the routine resumes after the delay.
Routine NavMeshUpdater::PartialRefresh(std::vector<Ref<Collider>> colliders, Bounds bounds, bool collectSources) {
    ++inProgress_;
    // the colliders are told apart by identity; one destroyed meanwhile reads as none
    std::vector<const Component*> gone;
    for (const Ref<Collider>& c : colliders)
        if (c) gone.push_back(c.get());
    co_await WaitForSeconds{kRefreshDelay};
    const std::vector<Ref<NavMeshSurface>> surfaces = navMeshSurfacesList;
    for (const Ref<NavMeshSurface>& ref : surfaces) {
        NavMeshSurface* s = ref.get();
        if (!s) continue;
        // read and replaced at this step: a refresh started earlier has already left its list here
        std::vector<NavMeshBuildSource>& list = ListOf(s);
        // There are three cases: a source whose component is gone but has a life block is dropped,
        // one with neither a component nor a life block is kept, and one with a live component is
        // dropped only if it is among the changed colliders.
        std::erase_if(list, [&](const NavMeshBuildSource& src) {
            const Component* from = src.component.get();
            // a source whose collider no longer exists has no geometry left to stand for
            if (!from) return src.component.lifeBlock() != nullptr;
            return std::find(gone.begin(), gone.end(), from) != gone.end();
        });
        // The box can also take in neighbours that did not change and are still listed, so only
        // sources not yet in the list are added.
        if (collectSources)
            for (NavMeshBuildSource& src : CollectSourcesInBounds(*s, bounds))
                if (std::find(list.begin(), list.end(), src) == list.end()) list.push_back(std::move(src));
        std::shared_ptr<AsyncOperation> op = StartRebuild(*s, list);
        // a plain pointer: the operation is kept alive by `op` in this routine's frame
        const AsyncOperation* pending = op.get();
        co_await WaitUntil{[pending] { return pending->isDone(); }};
    }
    --inProgress_;
    // Counts routines, not surfaces: a refresh over three surfaces adds one.
    ++refreshesDone_;
    lastRefreshTime_ = Time::time();
}

std::vector<NavMeshBuildSource> NavMeshUpdater::CollectSourcesInBounds(const NavMeshSurface& surface,
                                                                       const Bounds& bounds) const {
    std::vector<NavMeshModifier*> modifiers;
    if (surface.collectObjects == CollectObjects::Children) {
        for (NavMeshModifier* m : gameObject()->GetComponentsInChildren<NavMeshModifier>(false))
            if (m->isActiveAndEnabled()) modifiers.push_back(m);
    } else {
        modifiers = NavMeshModifier::activeModifiers();
    }
    std::vector<NavMeshBuildMarkup> markups;
    for (NavMeshModifier* m : modifiers) {
        // The layer number selects one bit of the mask: layer 3 tests 1 << 3, which is 8. A
        // modifier on a layer outside the mask contributes no markup.
        if (!(static_cast<uint32_t>(surface.layerMask) & (1u << m->gameObject()->layer()))) continue;
        if (!m->AffectsAgentType(surface.agentTypeID)) continue;
        NavMeshBuildMarkup mk;
        mk.root = m->transform();
        mk.overrideArea = m->overrideArea;
        mk.area = m->area;
        mk.ignoreFromBuild = m->ignoreFromBuild;
        markups.push_back(mk);
    }
    std::vector<NavMeshBuildSource> out;
    NavMeshBuilder::CollectSources(bounds, surface.layerMask, surface.useGeometry, surface.defaultArea, markups, out);
    surface.RemoveIgnoredSources(out);
    return out;
}

void NavMeshUpdater::DumpState(nlohmann::json& out) const {
    out["worldArea"] = worldArea ? nlohmann::json(worldArea->gameObject()->Path()) : nlohmann::json();
    nlohmann::json surfaces = nlohmann::json::array();
    for (const Ref<NavMeshSurface>& ref : navMeshSurfacesList) {
        const NavMeshSurface* s = ref.get();
        if (!s) {
            // A null placeholder keeps each position in the output equal to the position in
            // navMeshSurfacesList.
            surfaces.push_back(nullptr);
            continue;
        }
        const std::vector<NavMeshBuildSource>* list = SourcesOf(s);
        surfaces.push_back({{"surface", s->gameObject()->Path()}, {"sources", list ? list->size() : 0}});
    }
    out["surfaces"] = std::move(surfaces);
    out["fullRebuildDone"] = fullRebuildDone_;
    out["refreshesInProgress"] = inProgress_;
    out["refreshesDone"] = refreshesDone_;
    out["lastRefreshTime"] = lastRefreshTime_ < 0 ? nlohmann::json() : nlohmann::json(lastRefreshTime_);
}

}  // namespace ash
