/*
 * Starting the step launches one camera tween, whose completion raises the goal; the next poll
 * then ends the step and undoes the mask and the gesture lock.
 */
#include "tutorial/CameraSeeOnSceneObjTutorial.h"

#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "platform/loop/Engine.h"
#include "platform/tween/Tween.h"

namespace ash {

void CameraSeeOnSceneObjTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    if (!part) return;
    if (!refsTaken_) {
        SetRefs();
        refsTaken_ = true;
    }
    dataBlock = Own(part);
    SetMask(tutorialMaskPanel, true);
    Main* m = GameMain();
    if (!m) return;
    // Comes before the target checks, so a step that finds nothing to move to still holds the
    // gestures off until it is signalled.
    m->SetCameraGesturesEnabled(false);
    if (!dataBlock || !dataBlock->cameraTarget || !m->mainCamera) return;
    const std::optional<Vector3> to =
        m->GetCameraPositionForTarget(dataBlock->cameraTarget->position(), engine().scene().Find(kRaycasterObject));
    if (!to) return;
    // The callback runs after this method has returned, so it holds a Ref and tests it in case the
    // module is gone.
    Ref<CameraSeeOnSceneObjTutorial> self(this);
    Tween::Move(m->mainCamera->transform(), *to, dataBlock->moveTime).OnComplete([self] {
        if (self) self->SetGoal();
    });
}

bool CameraSeeOnSceneObjTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!part || !isGoal) return false;
    isGoal = false;
    SetMask(tutorialMaskPanel, false);
    if (Main* m = GameMain()) m->SetCameraGesturesEnabled(true);
    return true;
}

}  // namespace ash
