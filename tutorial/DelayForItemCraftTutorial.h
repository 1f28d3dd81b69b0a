#pragma once
/// A step that waits until craft items reach levels. An item still assembling toward the
/// level does not count yet.

#include <vector>

#include "core/vocabulary/NeedCraftItem.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class DelayForItemCraftDataTutorial : public TutorialBlockPartOf<DelayForItemCraftDataTutorial> {
public:
    /// Craft item types and the level each must have reached.
    std::vector<NeedCraftItem> craftedItemsDataList;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("craftedItemsDataList", &DelayForItemCraftDataTutorial::craftedItemsDataList);
    }
};

class DelayForItemCraftTutorial : public TutorialBlockOf<DelayForItemCraftDataTutorial> {
    ASH_COMPONENT(DelayForItemCraftTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    /// True when every entry's item (the scene's craft item of that type) has at least its
    /// level; an item missing from the scene never counts.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

/// How many entries of `list` have an item at the level; with `countUpgrading`, an item
/// one level short whose upgrade runs counts too.
int CountCraftedItems(Main* main, const std::vector<NeedCraftItem>& list, bool countUpgrading);

}  // namespace ash
