/*
 * Shows a pop-up made from the part's template until isGoal is raised, then lowers the flag and
 * removes the pop-up.
 */
#include "tutorial/ShowTipPopupTutorial.h"

#include "tutorial/TipSupport.h"

namespace ash {

void ShowTipPopupTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipPopupDataTutorial* p = As(part);
    if (!p) return;
    TipGoalBlockOf::OnStepStartProcedure(part);
    tips::Remove(*this, tipGO);
    tipGO = tips::Create(*this, p->tipPrefab, tipsFolder.get(), "ShowTipPopupTutorial");
    tips::MoveBy(*this, tipGO.get(), p->posCorrection);
    // The order in the folder decides what is drawn on top, so this has to come after the pop-up
    // is created there.
    if (GameObject* tip = tipGO.get()) tip->transform()->SetAsLastSibling();
}

bool ShowTipPopupTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!As(part) || !isGoal) return false;
    isGoal = false;
    tips::Remove(*this, tipGO);
    return true;
}

}  // namespace ash
