/*
 * Shows the construction site while the bedroom is unbuilt and brings in a survivor when
 * assembling completes. The base completion runs first; the spawn then needs both a Main and the
 * marker object, and if either is missing it logs an error and adds nobody.
 */
#include "craft/Bedroom.h"

#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "craft/SimpleCraftItem.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

void Bedroom::ImproveLevelWithResource(ResourceType resourceType) {
    if (level > 0) return;
    ShowConstructionSite(resourceType, [](GameObject* child) { return child->CompareTag(kDontHideOnStartTag); });
}

void Bedroom::OnAssemblingCompleteProcedure() {
    ItemImprovement::OnAssemblingCompleteProcedure();
    SpawnNewSurvivor();
}

void Bedroom::SpawnNewSurvivor() {
    // A main reference that is set wins; the shared lookup is the fallback.
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) {
        Debug::LogError("Bedroom: no Main in the scene, no new survivor");
        return;
    }
    GameObject* point = engine().scene().Find(kPersSpawnPointObject);
    if (!point) {
        Debug::LogError("Bedroom: the scene has no object \"PersSpawnPoint\", no new survivor");
        return;
    }
    // A marker at (2, 0, 5) puts the survivor at (2, 0, 6).
    m->SpawnRandomCollector(point->transform()->position() + Vector3::forward(), nullptr, "");
}

}  // namespace ash
