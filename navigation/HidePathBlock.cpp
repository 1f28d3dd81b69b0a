/*
 * Swaps two objects according to isHacked, once at start and again whenever ShowOpenLook is
 * called.
 */
#include "navigation/HidePathBlock.h"

#include "navigation/GeometryHelperForNavMeshUpdater.h"

namespace ash {

void HidePathBlock::Start() {
    PathBlock::Start();
    ShowOpenLook(false);
}

void HidePathBlock::ShowOpenLook(bool animated) {
    // The animated argument plays no part; isHacked alone decides, so it must be up to date before
    // this call.
    if (GameObject* h = hideGO.get()) h->SetActive(!isHacked);
    if (GameObject* s = showGO.get()) s->SetActive(isHacked);
}

void HidePathBlock::OnOpenedProcedure() {
    // True gathers the colliders anew from active objects, so showGO counts only if it is already
    // switched on.
    if (auto* nav = GetComponent<GeometryHelperForNavMeshUpdater>()) nav->UpdateGeometry(true);
}

void HidePathBlock::DumpLook(nlohmann::json& out) const {
    out["hideGO"] = hideGO ? nlohmann::json(hideGO->activeSelf()) : nlohmann::json();
    out["showGO"] = showGO ? nlohmann::json(showGO->activeSelf()) : nlohmann::json();
}

}  // namespace ash
