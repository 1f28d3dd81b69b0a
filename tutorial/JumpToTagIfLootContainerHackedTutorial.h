#pragma once
/// A branching step on a container: at its first poll it ends, continuing with the tagged
/// step when the container is opened or being opened, else with the next step.

#include <string>

#include "platform/outline/Outlinable.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {


class JumpToTagIfLootContainerHackedDataTutorial
    : public TutorialBlockPartOf<JumpToTagIfLootContainerHackedDataTutorial> {
public:
    /// The outline on the container's object; the container is the ILootContainer there.
    Ref<Outlinable> lootContainer;
    std::string jumpToTagIfTrue;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("lootContainer", &JumpToTagIfLootContainerHackedDataTutorial::lootContainer);
        f.Field("jumpToTagIfTrue", &JumpToTagIfLootContainerHackedDataTutorial::jumpToTagIfTrue);
    }
};

class JumpToTagIfLootContainerHackedTutorial : public TutorialGoalBlockOf<JumpToTagIfLootContainerHackedDataTutorial> {
    ASH_COMPONENT(JumpToTagIfLootContainerHackedTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    /// Always true; jumps when the container is opened or its opening has begun. An
    /// object without a container does not jump.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

}  // namespace ash
