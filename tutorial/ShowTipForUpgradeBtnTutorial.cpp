/*
 * Ties a step to one upgrade row by pointing the row's actionTutorial at SetGoal(), which raises
 * isGoal and closes the panel; IsGoalReached then unhooks the row and clears up. The rows are
 * collected once and shared by later steps of this module, so they must be under buttonsFolder
 * when its first step starts.
 */
#include "tutorial/ShowTipForUpgradeBtnTutorial.h"

#include "platform/loop/Engine.h"
#include "tutorial/TipSupport.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/UI.h"

namespace ash {

void ShowTipForUpgradeBtnTutorial::OnStepStartProcedure(AbstractTutorialBlockPart* part) {
    ShowTipForUpgradeBtnDataTutorial* p = As(part);
    if (!p) return;
    if (!cached_) {
        cached_ = true;
        SetRefs();
        if (Transform* folder = buttonsFolder.get())
            for (CollectorImprovePanelUI* row : folder->gameObject()->GetComponentsInChildren<CollectorImprovePanelUI>())
                collectorImprovePanelsArr.emplace_back(row);
    }
    // The row of the step before is dropped first, so if no row matches, LateUpdate and
    // IsGoalReached don't act on the old one.
    collectorImprovePanelUI.reset();
    for (const Ref<CollectorImprovePanelUI>& row : collectorImprovePanelsArr)
        if (row && row->animationType == p->tipTarget) {
            collectorImprovePanelUI = row;
            row->actionTutorial = [this] { SetGoal(); };
            break;
        }
}

void ShowTipForUpgradeBtnTutorial::LateUpdate() {
    GameObject* tip = tipGO.get();
    CollectorImprovePanelUI* row = collectorImprovePanelUI.get();
    // Worked out from the row each time, not added to the tip's own position, so the offset can't
    // build up.
    if (tip && row) tip->transform()->SetPosition(row->transform()->position() + correction * tips::UiScale(*this));
}

void ShowTipForUpgradeBtnTutorial::SetGoal() {
    if (!IsCurrentBlock()) return;
    isGoal = true;
    UI* screen = ui ? ui.get() : UI::shared(*this);
    // Called only for an open panel, so one that is already closed is left as it is.
    if (screen && UI::IsOpen(screen->improveCollectorsPanel.get())) screen->ShowHidePanel(screen->improveCollectorsPanel.get());
}

bool ShowTipForUpgradeBtnTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!As(part) || !isGoal) return false;
    isGoal = false;
    tips::Remove(*this, tipGO);
    // The callback captures this module; clearing it keeps later upgrades of the row from calling
    // back here.
    if (CollectorImprovePanelUI* row = collectorImprovePanelUI.get()) row->actionTutorial = nullptr;
    SetMask(tutorialMaskPanel, false);
    return true;
}

void ShowTipForUpgradeBtnTutorial::DumpState(nlohmann::json& out) const {
    TutorialBlockOf::DumpState(out);
    out["isGoal"] = isGoal;
    const CollectorImprovePanelUI* row = collectorImprovePanelUI.get();
    out["collectorImprovePanelUI"] = row ? nlohmann::json(row->gameObject()->Path()) : nlohmann::json();
}

}  // namespace ash
