/*
 * Gives a scene without survivors its first one. The start-up call begins a coroutine that waits
 * for the saved game, marks the check as run, and spawns beside the lobby when the collector list
 * holds no live entry.
 */
#include "survivors/FirstStartSurvivorSpawner.h"

#include "core/Main.h"
#include "persistence/SavingManager.h"
#include "platform/log/DebugLog.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

GameObject* SpawnCollectorsOnFirstStart(Main& main) {
    Transform* lobby = main.lobbyPoint.get();
    if (!lobby) {
        Debug::LogError("SpawnCollectorsOnFirstStart: the game context has no lobby point");
        return nullptr;
    }
    return main.SpawnRandomCollector(lobby->position() + Vector3(-3.0f, 0.0f, 0.0f), nullptr, "");
}

bool FirstStartSurvivorSpawner::IsLoadComplete() const {
    Main* m = main ? main.get() : Main::shared(*this);
    // Without a context there is nothing to wait for either; SpawnWhenLoaded then logs that case.
    if (!m || !m->savingManager) return true;
    return m->savingManager->isSavingDataLoadComplete;
}

void FirstStartSurvivorSpawner::OnInitializeFinished() { StartCoroutine(SpawnWhenLoaded()); }

Routine FirstStartSurvivorSpawner::SpawnWhenLoaded() {
    if (!IsLoadComplete()) co_await WaitUntil{[this] { return IsLoadComplete(); }};
    isChecked = true;
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) {
        Debug::LogError("FirstStartSurvivorSpawner: no game context in the scene");
        co_return;
    }
    // Read after the wait, so restored survivors count; null entries do not.
    for (const auto& c : m->resourceCollectorsList)
        if (c) co_return;
    SpawnCollectorsOnFirstStart(*m);
}

}  // namespace ash
