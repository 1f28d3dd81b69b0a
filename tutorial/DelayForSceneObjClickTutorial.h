#pragma once
/// A step that waits for a tap on one scene object (the object whose collider was hit,
/// not a parent); starting to open a container arrives here too, with the container.
/// The flag stays raised after the step, so a later step of the same module ends at its
/// first poll.

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class DelayForSceneObjClickDataTutorial : public TutorialBlockPartOf<DelayForSceneObjClickDataTutorial> {
public:
    Ref<Transform> target;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("target", &DelayForSceneObjClickDataTutorial::target);
    }
};

class DelayForSceneObjClickTutorial : public TutorialGoalBlockOf<DelayForSceneObjClickDataTutorial> {
    ASH_COMPONENT(DelayForSceneObjClickTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    /// Takes only the object signal: the signal without argument is not its own.
    void SetGoal() override {}
    /// Raises isGoal when this module is current and `object` is the part's target.
    void SetGoal(Transform* object) override;
    bool IsGoalReached(AbstractTutorialBlockPart* part) override { return part && isGoal; }
};

}  // namespace ash
