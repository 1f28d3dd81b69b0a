#pragma once
/// A step that waits until a survivor turns idle. The survivors signal it when the current
/// step's tag contains "waitForPersIdle", so a step of this kind carries such a tag.

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class DelayForPersIdleDataTutorial : public TutorialBlockPartOf<DelayForPersIdleDataTutorial> {
public:
    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
    }
};

class DelayForPersIdleTutorial : public TutorialGoalBlockOf<DelayForPersIdleDataTutorial> {
    ASH_COMPONENT(DelayForPersIdleTutorial)
public:
    /// Not used.
    Ref<GameObject> raycaster;

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("raycaster", &DelayForPersIdleTutorial::raycaster);
    }

    /// Once signalled: the flag is lowered, the part forgotten, and the step ends.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

}  // namespace ash
