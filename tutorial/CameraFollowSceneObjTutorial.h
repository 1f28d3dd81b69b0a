#pragma once
/// A step that keeps the camera following a moving scene object until a signal ends it
/// (the survivors send it for the tags "newPersArrived" and those containing
/// "waitForPersIdle"). The mask is on and the camera gestures off meanwhile. A step without
/// a target waits, the camera still, until a survivor becomes its target.

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class CameraFollowSceneObjDataTutorial : public TutorialBlockPartOf<CameraFollowSceneObjDataTutorial> {
public:
    /// The object to follow: designer-set, or set at run time by the survivors.
    Ref<Transform> cameraTarget;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("cameraTarget", &CameraFollowSceneObjDataTutorial::cameraTarget);
    }
};

class CameraFollowSceneObjTutorial : public TutorialGoalBlockOf<CameraFollowSceneObjDataTutorial> {
    ASH_COMPONENT(CameraFollowSceneObjTutorial)
public:
    Ref<GameObject> tutorialMaskPanel;
    /// The marker object named "Raycaster", found at the first frame.
    Ref<GameObject> raycaster;

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("tutorialMaskPanel", &CameraFollowSceneObjTutorial::tutorialMaskPanel);
    }

    void Start() override;
    /// Moves the camera part of the way toward the target's camera position: by
    /// k = 2 × frame time (at most 1) of the remaining horizontal distance.
    void Update() override;

    /// Remembers the part, mask on, gestures off.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// Once signalled: mask off, following stops, gestures back on.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

}  // namespace ash
