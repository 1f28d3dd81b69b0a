/*
 * Disables a button at the start of a step and enables it again once the needed resources are
 * stored. No signal takes part: each IsGoalReached call checks the storages afresh.
 */
#include "tutorial/ShowTipUnactiveBtnTutorial.h"

#include "tutorial/TipSupport.h"

namespace ash {

void ShowTipUnactiveBtnTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipUnactiveBtnDataTutorial* p = As(part);
    if (!p) return;
    TipGoalBlockOf::OnStepStartProcedure(part);
    tips::Remove(*this, tipGO);
    tipGO = tips::Create(*this, p->tipPrefab, tipsFolder.get(), "ShowTipUnactiveBtnTutorial");
    if (Button* b = p->unactiveBtn.get()) b->interactable = false;
    tips::MoveBy(*this, tipGO.get(), p->posCorrection);
    tips::SetText(*this, tipGO.get(), *p, p->tipText);
}

bool ShowTipUnactiveBtnTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    ShowTipUnactiveBtnDataTutorial* p = As(part);
    if (!p || !tips::ResourcesMet(GameMain(), p->needResourcesList)) return false;
    isGoal = false;
    tips::Remove(*this, tipGO);
    // Undoes what the start procedure did; the button is read from the part, so both calls must
    // get the same one.
    if (Button* b = p->unactiveBtn.get()) b->interactable = true;
    return true;
}

}  // namespace ash
