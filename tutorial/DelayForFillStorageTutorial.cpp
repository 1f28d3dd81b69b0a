/*
 * Polls the storages through Main until all needs are met, then removes the tip object and ends
 * the step.
 */
#include "tutorial/DelayForFillStorageTutorial.h"

#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "platform/loop/Engine.h"

namespace ash {

void DelayForFillStorageTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    if (!part) return;
    data = Own(part);
}

bool DelayForFillStorageTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    DelayForFillStorageDataTutorial* p = As(part);
    if (!p) return false;
    Main* m = GameMain();
    if (!m) return false;
    // Entries are not added up: two entries of one type asking 5 and 8 are both met by a storage
    // with 8 available. An empty list passes at once.
    for (const CollectablesItemCount& need : p->needResourcesList)
        if (!m->HaveAnyStorageThisResource(need.resourceType, need.count)) return false;
    isGoal = true;
    if (GameObject* tip = tipGO.get()) engine().scene().Destroy(tip);
    return true;
}

void DelayForFillStorageTutorial::DumpState(nlohmann::json& out) const {
    TutorialBlockOf::DumpState(out);
    out["data"] = PartJson(data.get());
    out["isGoal"] = isGoal;
}

}  // namespace ash
