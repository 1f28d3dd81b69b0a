/*
 * Looks at the container once, then either jumps to the tag or lets the runner go on to the next
 * step.
 */
#include "tutorial/JumpToTagIfLootContainerHackedTutorial.h"

#include "core/vocabulary/ILootContainer.h"
#include "tutorial/DelayForLootContainerHackedTutorial.h"
#include "tutorial/JumpToTagIfCraftItemExistTutorial.h"

namespace ash {

bool JumpToTagIfLootContainerHackedTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    JumpToTagIfLootContainerHackedDataTutorial* p = As(part);
    if (!p) return false;
    ILootContainer* c = ContainerOf(p->lootContainer);
    // An opening still under way is enough here, whereas DelayForLootContainerHackedTutorial waits
    // until it is finished.
    if (c && (c->IsHacked() || c->IsInHackProcess())) JumpToTag(Runner(), p->jumpToTagIfTrue);
    return true;
}

}  // namespace ash
