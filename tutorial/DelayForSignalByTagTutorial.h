#pragma once
/// A step that waits for any signal without argument. Which event ends it is chosen by
/// the step's tag: the sending code looks for that tag. The flag stays raised after the
/// step, so a later step of the same module ends at its first poll.

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class DelayForSignalByTagDataTutorial : public TutorialBlockPartOf<DelayForSignalByTagDataTutorial> {
public:
    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
    }
};

class DelayForSignalByTagTutorial : public TutorialGoalBlockOf<DelayForSignalByTagDataTutorial> {
    ASH_COMPONENT(DelayForSignalByTagTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    bool IsGoalReached(AbstractTutorialBlockPart* part) override { return part && isGoal; }
};

}  // namespace ash
