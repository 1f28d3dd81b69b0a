/*
 * Keeps a list of the colliders an object last contributed to the navigation mesh and hands it,
 * with the bounds of the object's own collider, to the NavMeshUpdater when the shape changes.
 * Start only requests the first collection and LateUpdate carries it out once; UpdateGeometry then
 * sends the old list before replacing or emptying it.
 */
#include "navigation/GeometryHelperForNavMeshUpdater.h"

#include <algorithm>

#include "navigation/NavMeshUpdater.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

void GeometryHelperForNavMeshUpdater::Start() {
    navMeshUpdater = Ref<NavMeshUpdater>(engine().scene().FindObjectOfType<NavMeshUpdater>());
    collectPending_ = true;
}

// Collecting here rather than in Start lets other components switch their objects on or off in
// their own Start first.
void GeometryHelperForNavMeshUpdater::LateUpdate() {
    if (!collectPending_) return;
    collectPending_ = false;
    CollectColliders();
}

void GeometryHelperForNavMeshUpdater::CollectColliders() {
    std::vector<Collider*> found = gameObject()->GetComponentsInChildren<Collider>(false);
    // A collider listed here that also lies in the subtree is added only once; unset entries are
    // skipped.
    for (const Ref<Collider>& c : includeCollidersList)
        if (c && std::find(found.begin(), found.end(), c.get()) == found.end()) found.push_back(c.get());
    collectedList.clear();
    for (Collider* c : found) {
        // Exceptions are applied last, so a collider in both designer lists is left out.
        const bool excepted = std::any_of(exceptCollidersList.begin(), exceptCollidersList.end(),
                                          [c](const Ref<Collider>& e) { return e.get() == c; });
        if (!excepted) collectedList.emplace_back(c);
    }
}

void GeometryHelperForNavMeshUpdater::UpdateGeometry(bool collectNewColliders) {
    Collider* own = GetComponent<Collider>();
    if (!own) {
        Debug::LogError("Bounds collider not set");
        return;
    }
    // Searches again when Start has not run yet or found no updater.
    if (!navMeshUpdater) navMeshUpdater = Ref<NavMeshUpdater>(engine().scene().FindObjectOfType<NavMeshUpdater>());
    if (NavMeshUpdater* updater = navMeshUpdater.get())
        updater->DelayedUpdate(collectedList, own->bounds(), collectNewColliders);
    else
        Debug::LogError(gameObject()->name() + ": no NavMeshUpdater in the scene; the walkable area is not refreshed");
    // the next change removes what the object is made of now
    collectPending_ = false;
    // This runs even when no updater was found. The pending flag is cleared above so that a change
    // made before the first LateUpdate is not followed by a collection that refills a list emptied
    // here.
    if (collectNewColliders) CollectColliders();
    else collectedList.clear();
}

void GeometryHelperForNavMeshUpdater::DumpState(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Ref<Collider>& c : collectedList)
        if (c) list.push_back(c->gameObject()->Path());
    out["collectedList"] = std::move(list);
    out["navMeshUpdater"] = navMeshUpdater ? nlohmann::json(navMeshUpdater->gameObject()->Path()) : nlohmann::json();
}

}  // namespace ash
