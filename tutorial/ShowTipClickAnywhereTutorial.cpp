/*
 * Puts up a tip and the mask when the step starts and takes both away at the first press it polls.
 */
#include "tutorial/ShowTipClickAnywhereTutorial.h"

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "tutorial/TipSupport.h"

namespace ash {

void ShowTipClickAnywhereTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipClickAnywhereDataTutorial* p = As(part);
    if (!p) return;
    // tipGO can hold one tip, so an earlier one is removed before it is overwritten; otherwise
    // nothing here could remove it any more.
    tips::Remove(*this, tipGO);
    tipGO = tips::Create(*this, p->tipPrefab, tipsFolder.get(), "ShowTipClickAnywhereTutorial");
    tips::MoveBy(*this, tipGO.get(), p->posCorrection);
    tips::SetText(*this, tipGO.get(), *p, p->tipText);
    SetMask(tutorialMaskPanel, true);
}

bool ShowTipClickAnywhereTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    // The press itself counts, not a held finger, so one resting on the screen since before the
    // step does not end it.
    if (!As(part) || !engine().GetSystem<InputSystem>().GetMouseButtonDown(0)) return false;
    tips::Remove(*this, tipGO);
    SetMask(tutorialMaskPanel, false);
    return true;
}

void ShowTipClickAnywhereTutorial::DumpState(nlohmann::json& out) const {
    TutorialBlockOf::DumpState(out);
    out["tipGO"] = tipGO ? nlohmann::json(tipGO->Path()) : nlohmann::json();
}

}  // namespace ash
