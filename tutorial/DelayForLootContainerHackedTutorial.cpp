/*
 * Finds the container through its outline and polls whether it is open.
 */
#include "tutorial/DelayForLootContainerHackedTutorial.h"

#include "core/vocabulary/ILootContainer.h"
#include "platform/outline/Outlinable.h"

namespace ash {

ILootContainer* ContainerOf(const Ref<Outlinable>& outline) {
    Outlinable* o = outline.get();
    return o ? o->gameObject()->GetComponent<ILootContainer>() : nullptr;
}

bool DelayForLootContainerHackedTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    DelayForLootContainerHackedDataTutorial* p = As(part);
    if (!p) return false;
    ILootContainer* c = ContainerOf(p->lootContainer);
    // The container's own state decides, not isGoal, so one opened before the step began ends it
    // at the first poll.
    return c && c->IsHacked();
}

}  // namespace ash
