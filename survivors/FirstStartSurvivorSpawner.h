#pragma once
/// A new game starts with one survivor: once the saved game has loaded (a scene without a
/// save manager has nothing to load), a scene without survivors gets one at the lobby.
/// Put one in every level scene; it does nothing when survivors exist or were restored.

#include "core/MainRefs.h"
#include "platform/routines/Routine.h"

namespace ash {

class Main;
class GameObject;

/// Spawns the first survivor of a game at the lobby point moved 3 metres along −x (no
/// record, no tag). @return the new survivor's object, or none (logged)
GameObject* SpawnCollectorsOnFirstStart(Main& main);

class FirstStartSurvivorSpawner : public MainRefs {
    ASH_COMPONENT(FirstStartSurvivorSpawner)
public:
    /// Set once the check has run (spawned or not).
    bool isChecked = false;

    /// Called by the start-up barrier: waits for the load, then spawns when needed.
    void OnInitializeFinished() override;

private:
    Routine SpawnWhenLoaded();
    bool IsLoadComplete() const;
};

}  // namespace ash
