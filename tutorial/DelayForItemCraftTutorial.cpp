/*
 * Ends the step when the number of listed items at their level equals the length of the list.
 */
#include "tutorial/DelayForItemCraftTutorial.h"

#include "core/Main.h"
#include "craft/ItemImprovement.h"

namespace ash {

// For a needed level of 3, an item at level 2 with its upgrade running counts only with
// `countUpgrading`; one at level 1 does not count either way.
int CountCraftedItems(Main* main, const std::vector<NeedCraftItem>& list, bool countUpgrading) {
    if (!main) return 0;
    int n = 0;
    for (const NeedCraftItem& need : list) {
        ItemImprovement* item = main->GetCraftItemImprovement(need.craftedItem);
        if (!item) continue;
        if (item->level >= need.craftedItemLevel ||
            (countUpgrading && item->level == need.craftedItemLevel - 1 && item->isInImproveProgress))
            ++n;
    }
    return n;
}

bool DelayForItemCraftTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    DelayForItemCraftDataTutorial* p = As(part);
    if (!p) return false;
    // An empty list compares 0 with 0 and ends the step at once.
    return CountCraftedItems(GameMain(), p->craftedItemsDataList, false) ==
           static_cast<int>(p->craftedItemsDataList.size());
}

}  // namespace ash
