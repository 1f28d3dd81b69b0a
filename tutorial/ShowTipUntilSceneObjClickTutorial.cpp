/*
 * Shows a tip until its target is tapped with the needed resources stored; SetGoal(Transform*)
 * does the checking and IsGoalReached only acts on the flag.
 */
#include "tutorial/ShowTipUntilSceneObjClickTutorial.h"

#include "tutorial/TipSupport.h"

namespace ash {

void ShowTipUntilSceneObjClickTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipUntilSceneObjClickDataTutorial* p = As(part);
    if (!p) return;
    TipGoalBlockOf::OnStepStartProcedure(part);
    tips::Remove(*this, tipGO);
    tipGO = tips::Create(*this, p->tipPrefab, tipsFolder.get(), "ShowTipUntilSceneObjClickTutorial");
    tips::MoveBy(*this, tipGO.get(), p->posCorrection);
    // With an empty text the translation isn't looked up either.
    if (!p->tipText.empty()) tips::SetText(*this, tipGO.get(), *p, p->tipText);
}

void ShowTipUntilSceneObjClickTutorial::SetGoal(Transform* object) {
    if (!IsCurrentBlock() || !dataBlock || !object || object != dataBlock->tipTarget.get()) return;
    // Resources are checked at the moment of the tap: with 5 needed and 3 stored the flag stays
    // down, and storing the rest later doesn't raise it without a new tap.
    if (tips::ResourcesMet(GameMain(), dataBlock->needResourcesList)) isGoal = true;
}

bool ShowTipUntilSceneObjClickTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!As(part) || !isGoal) return false;
    isGoal = false;
    tips::Remove(*this, tipGO);
    return true;
}

}  // namespace ash
