#pragma once
/// A branching step on craft progress: at its first poll it ends, continuing with the
/// tagged step when every listed item has its level (or is one level short and
/// upgrading), else with the next step.

#include <string>
#include <vector>

#include "core/vocabulary/NeedCraftItem.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class JumpToTagIfCraftItemExistDataTutorial : public TutorialBlockPartOf<JumpToTagIfCraftItemExistDataTutorial> {
public:
    std::vector<NeedCraftItem> craftedItemsDataList;
    std::string jumpToTagIfTrue;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("craftedItemsDataList", &JumpToTagIfCraftItemExistDataTutorial::craftedItemsDataList);
        f.Field("jumpToTagIfTrue", &JumpToTagIfCraftItemExistDataTutorial::jumpToTagIfTrue);
    }
};

class JumpToTagIfCraftItemExistTutorial : public TutorialGoalBlockOf<JumpToTagIfCraftItemExistDataTutorial> {
    ASH_COMPONENT(JumpToTagIfCraftItemExistTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    /// Always true; when every entry counts, the runner's step is set to the tagged
    /// step − 1 so that its advance lands there.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

/// Sets the runner's step to the step tagged `tag` − 1 (its advance then lands on it). A
/// tag no step carries is logged, naming the branching step, and ends the tutorial.
void JumpToTag(Tutorial* runner, const std::string& tag);

}  // namespace ash
