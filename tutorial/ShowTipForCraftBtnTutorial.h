#pragma once
/// Guides the player to one row of the open craft panel: the row's craft button tells the
/// step (its actionTutorial). Leaving the craft panel runs the step before again. The rows
/// (ITutorialCraftRow) are cached at the module's first step; a scene object set as
/// `tipGO` follows the chosen row. A restored index on this kind moves back one step.

#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/Enums.h"
#include "core/vocabulary/ITutorialCraftRow.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class ShowTipForCraftBtnDataTutorial : public TutorialBlockPartOf<ShowTipForCraftBtnDataTutorial> {
public:
    /// Authoring data only: this kind makes no tip.
    Ref<GameObject> tipPrefab;
    std::string tipText;
    /// The item type of the row pointed at.
    ResourceType tipTarget = ResourceType::none;
    Vector3 posCorrection{0, 0, 0};
    bool applyMask = false;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipForCraftBtnDataTutorial::tipPrefab);
        f.Field("tipText", &ShowTipForCraftBtnDataTutorial::tipText);
        f.Field("tipTarget", &ShowTipForCraftBtnDataTutorial::tipTarget);
        f.Field("posCorrection", &ShowTipForCraftBtnDataTutorial::posCorrection);
        f.Field("applyMask", &ShowTipForCraftBtnDataTutorial::applyMask);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipForCraftBtnTutorial : public TutorialGoalBlockOf<ShowTipForCraftBtnDataTutorial> {
    ASH_COMPONENT(ShowTipForCraftBtnTutorial)
public:
    Ref<Transform> buttonsFolder;  ///< where the craft rows are
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipGO;         ///< a scene object kept over the chosen row, if set
    Ref<GameObject> tempButtonGO;  ///< not used by this kind
    std::vector<Ref<ITutorialCraftRow>> craftTaskPanelsArr;
    Ref<ITutorialCraftRow> craftTaskPanelUI;
    Vector3 correction{0, 0, 0};  ///< screen units from the row to tipGO

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("buttonsFolder", &ShowTipForCraftBtnTutorial::buttonsFolder);
        f.Field("tutorialMaskPanel", &ShowTipForCraftBtnTutorial::tutorialMaskPanel);
        f.Field("tipGO", &ShowTipForCraftBtnTutorial::tipGO);
        f.Field("correction", &ShowTipForCraftBtnTutorial::correction);
    }

    /// Caches the rows (first step only), chooses the part's row, binds its callback and
    /// sets the mask as the part asks.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// tipGO follows the chosen row.
    void LateUpdate() override;
    /// The row's craft button was pressed: tipGO, the callback and the mask go. The craft
    /// panel closed instead: the same, and the step before runs again.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void EndTip();
    bool cached_ = false;
};

}  // namespace ash
