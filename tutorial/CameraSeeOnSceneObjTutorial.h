#pragma once
/// A step that glides the camera once to a scene object over `moveTime` seconds and ends
/// when the move does. The mask is on and the camera gestures off meanwhile. When no
/// camera position is found, nothing moves and the step waits for a signal from elsewhere.

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class CameraSeeOnSceneObjDataTutorial : public TutorialBlockPartOf<CameraSeeOnSceneObjDataTutorial> {
public:
    Ref<Transform> cameraTarget;
    /// Seconds.
    float moveTime = 1.0f;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("cameraTarget", &CameraSeeOnSceneObjDataTutorial::cameraTarget);
        f.Field("moveTime", &CameraSeeOnSceneObjDataTutorial::moveTime);
    }
};

class CameraSeeOnSceneObjTutorial : public TutorialGoalBlockOf<CameraSeeOnSceneObjDataTutorial> {
    ASH_COMPONENT(CameraSeeOnSceneObjTutorial)
public:
    Ref<GameObject> tutorialMaskPanel;

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("tutorialMaskPanel", &CameraSeeOnSceneObjTutorial::tutorialMaskPanel);
    }

    /// Remembers the part, mask on, gestures off, and tweens the camera to the target's
    /// camera position; the tween's end signals this module.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// Once signalled: mask off, gestures back on.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;

private:
    bool refsTaken_ = false;
};

}  // namespace ash
