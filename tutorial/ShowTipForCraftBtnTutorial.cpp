/*
 * Guides the player to one row of the craft panel. The start of the step picks the row for the
 * wanted resource and gives it a callback that raises the goal. LateUpdate keeps the tip beside
 * that row, and IsGoalReached ends the step or, if the panel was closed, goes back one step. Both
 * ways out pass through EndTip.
 */
#include "tutorial/ShowTipForCraftBtnTutorial.h"

#include "platform/loop/Engine.h"
#include "tutorial/TipSupport.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash {

namespace {
// A cast across from the row interface to the component behind it; null for no row.
Transform* RowTransform(ITutorialCraftRow* row) {
    auto* c = dynamic_cast<Component*>(row);
    return c ? c->transform() : nullptr;
}
}  // namespace

void ShowTipForCraftBtnTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipForCraftBtnDataTutorial* p = As(part);
    if (!p) return;
    TutorialGoalBlockOf::OnStepStartProcedure(part);
    if (!cached_) {
        // Set even when there is no folder: the rows are gathered at the first start only, and
        // rows added later are not seen.
        cached_ = true;
        if (!main) SetRefs();
        if (Transform* folder = buttonsFolder.get())
            for (ITutorialCraftRow* row : folder->gameObject()->GetComponentsInChildren<ITutorialCraftRow>())
                craftTaskPanelsArr.emplace_back(row);
    }
    // Cleared first, so that without a match the tip does not follow the row of an earlier step.
    craftTaskPanelUI.reset();
    for (const Ref<ITutorialCraftRow>& row : craftTaskPanelsArr)
        if (row && row->GetCraftResourceType() == p->tipTarget) {
            craftTaskPanelUI = row;
            row->SetActionTutorial([this] { SetGoal(); });
            break;
        }
    SetMask(tutorialMaskPanel, p->applyMask);
}

void ShowTipForCraftBtnTutorial::LateUpdate() {
    GameObject* tip = tipGO.get();
    Transform* row = RowTransform(craftTaskPanelUI.get());
    // Set anew each frame, so the tip follows a row that moves. A correction of 10 at a UI scale
    // of 2 shifts it by 20.
    if (tip && row) tip->transform()->SetPosition(row->position() + correction * tips::UiScale(*this));
}

void ShowTipForCraftBtnTutorial::EndTip() {
    tips::Remove(*this, tipGO);
    // The callback captures this module, so it is taken off the row; a later press would otherwise
    // still raise the goal.
    if (ITutorialCraftRow* row = craftTaskPanelUI.get()) row->SetActionTutorial(nullptr);
    SetMask(tutorialMaskPanel, false);
}

bool ShowTipForCraftBtnTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!As(part)) return false;
    // Tested before the panel, so a press that also closes the panel still ends the step.
    if (isGoal) {
        isGoal = false;
        EndTip();
        return true;
    }
    UI* screen = ui ? ui.get() : UI::shared(*this);
    if (screen && !UI::IsOpen(screen->craftPanel.get())) {
        EndTip();
        // the player left the panel the tip points into: the step that opens it again
        if (Tutorial* t = Runner()) t->StartStep(t->step - 1);
    }
    // False after going back as well, since this step's goal was not reached.
    return false;
}

void ShowTipForCraftBtnTutorial::DumpState(nlohmann::json& out) const {
    TutorialGoalBlockOf::DumpState(out);
    Transform* row = RowTransform(craftTaskPanelUI.get());
    out["craftTaskPanelUI"] = row ? nlohmann::json(row->gameObject()->Path()) : nlohmann::json();
}

}  // namespace ash
