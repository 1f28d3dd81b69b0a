/*
 * The start of the step stores the part in dataBlock, and while it is set Update eases the camera
 * toward its target, until IsGoalReached clears it. Only x and z change, so the camera keeps its
 * height.
 */
#include "tutorial/CameraFollowSceneObjTutorial.h"

#include <algorithm>

#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "platform/loop/Engine.h"

namespace ash {

void CameraFollowSceneObjTutorial::Start() {
    TutorialBlockOf::Start();
    raycaster = Ref<GameObject>(engine().scene().Find(kRaycasterObject));
}

void CameraFollowSceneObjTutorial::Update() {
    if (!dataBlock || !dataBlock->cameraTarget) return;
    Main* m = GameMain();
    if (!m || !m->mainCamera) return;
    // Looked up again while unset, for a marker that was not in the scene at Start.
    if (!raycaster) raycaster = Ref<GameObject>(engine().scene().Find(kRaycasterObject));
    const std::optional<Vector3> to = m->GetCameraPositionForTarget(dataBlock->cameraTarget->position(), raycaster.get());
    if (!to) return;
    Transform* cam = m->mainCamera->transform();
    Vector3 p = cam->position();
    // Capped so that a long frame lands on the goal instead of passing it: 0.02 s gives 0.04,
    // while 0.6 s gives 1, not 1.2.
    const float k = std::min(2.0f * engine().deltaTime(), 1.0f);
    p.x += (to->x - p.x) * k;
    p.z += (to->z - p.z) * k;
    cam->SetPosition(p);
}

void CameraFollowSceneObjTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    if (!part) return;
    SetRefs();
    dataBlock = Own(part);
    SetMask(tutorialMaskPanel, true);
    if (Main* m = GameMain()) m->SetCameraGesturesEnabled(false);
}

bool CameraFollowSceneObjTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!part || !isGoal) return false;
    // Lowered so that a later step of this module waits for its own signal.
    isGoal = false;
    SetMask(tutorialMaskPanel, false);
    dataBlock.reset();
    if (Main* m = GameMain()) m->SetCameraGesturesEnabled(true);
    return true;
}

}  // namespace ash
