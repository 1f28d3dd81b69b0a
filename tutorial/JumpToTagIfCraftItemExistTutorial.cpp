/*
 * Turns the craft count into a branch by moving the runner's step; JumpToTag also serves the
 * container branch.
 */
#include "tutorial/JumpToTagIfCraftItemExistTutorial.h"

#include "platform/log/DebugLog.h"
#include "tutorial/DelayForItemCraftTutorial.h"
#include "tutorial/Tutorial.h"

namespace ash {

void JumpToTag(Tutorial* runner, const std::string& tag) {
    if (!runner) return;
    const int target = runner->GetStepByTag(tag);
    if (target >= runner->GetStepsCount())
        Debug::LogError("Tutorial: step " + std::to_string(runner->step) + " jumps to \"" + tag +
                        "\", which no step carries; the tutorial ends");
    // With the tag on step 7, the runner is put on 6 and its advance makes it 7.
    runner->step = target - 1;
}

bool JumpToTagIfCraftItemExistTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    JumpToTagIfCraftItemExistDataTutorial* p = As(part);
    if (!p) return false;
    // An empty list counts as complete and jumps.
    if (CountCraftedItems(GameMain(), p->craftedItemsDataList, true) == static_cast<int>(p->craftedItemsDataList.size()))
        JumpToTag(Runner(), p->jumpToTagIfTrue);
    return true;
}

}  // namespace ash
