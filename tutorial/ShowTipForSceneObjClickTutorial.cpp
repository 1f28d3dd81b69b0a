/*
 * Runs a step that waits for a tap on one scene object, with a bobbing pointer on it and, if the
 * part asks, a tip beside it. The start procedure makes both from the module's own templates, and
 * LateUpdate places them again each time so that they keep to the object. A tap comes in through
 * SetGoal(Transform*), which only raises isGoal; a later IsGoalReached call lowers the flag and
 * clears the screen.
 */
#include "tutorial/ShowTipForSceneObjClickTutorial.h"

#include "platform/ui/ScreenFollower.h"
#include "tutorial/TipSupport.h"

namespace ash {

void ShowTipForSceneObjClickTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipForSceneObjClickDataTutorial* p = As(part);
    if (!p) return;
    tips::Remove(*this, tipGO);
    tips::Remove(*this, pointerGO);
    if (p->showTip) tipGO = tips::Create(*this, tipPrefab, tipsFolder.get(), "ShowTipForSceneObjClickTutorial");
    pointerGO = tips::Create(*this, pointerPrefab, tipsFolder.get(), "ShowTipForSceneObjClickTutorial (pointer)");
    TutorialGoalBlockOf::OnStepStartProcedure(part);
    if (p->showTip) tips::SetText(*this, tipGO.get(), *p, p->tipText);
    tips::Bob(pointerGO.get());
    Place();
}

void ShowTipForSceneObjClickTutorial::Place() {
    GameObject* pointer = pointerGO.get();
    // Without a pointer or a target nothing moves, the tip included.
    Transform* target = dataBlock ? dataBlock->tipTarget.get() : nullptr;
    if (!pointer || !target) return;
    const Vector3 at = target->position();
    PlaceOverWorldPoint(*pointer->transform(), at, Vector3(0, 0, 0));
    // The offset grows with the UI: a posCorrection of 40 at scale 1.5 moves the tip by 60.
    if (GameObject* tip = tipGO.get())
        PlaceOverWorldPoint(*tip->transform(), at, dataBlock->posCorrection * tips::UiScale(*this));
}

void ShowTipForSceneObjClickTutorial::LateUpdate() { Place(); }

void ShowTipForSceneObjClickTutorial::SetGoal(Transform* object) {
    // An unset tipTarget is null too, so without the test of object a null argument would match it
    // and end the step.
    if (IsCurrentBlock() && dataBlock && object && object == dataBlock->tipTarget.get()) isGoal = true;
}

bool ShowTipForSceneObjClickTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!As(part) || !isGoal) return false;
    isGoal = false;
    tips::Remove(*this, pointerGO);
    tips::Remove(*this, tipGO);
    SetMask(tutorialMaskPanel, false);
    return true;
}

void ShowTipForSceneObjClickTutorial::DumpState(nlohmann::json& out) const {
    TutorialGoalBlockOf::DumpState(out);
    out["tipGO"] = tipGO ? nlohmann::json(tipGO->Path()) : nlohmann::json();
    out["pointerGO"] = pointerGO ? nlohmann::json(pointerGO->Path()) : nlohmann::json();
}

}  // namespace ash
