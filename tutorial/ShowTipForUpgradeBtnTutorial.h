#pragma once
/// Guides the player to one row of the survivor upgrade panel: the row's upgrade tells the
/// step (its actionTutorial), which then closes the panel. The rows are cached at the
/// module's first step, when the panel is open; a row not found leaves the step waiting.
/// A scene object set as `tipGO` follows the chosen row. A restored index on this kind
/// moves back one step.

#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/Enums.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class CollectorImprovePanelUI;

class ShowTipForUpgradeBtnDataTutorial : public TutorialBlockPartOf<ShowTipForUpgradeBtnDataTutorial> {
public:
    /// Authoring data only: this kind makes no tip.
    Ref<GameObject> tipPrefab;
    std::string tipText;
    /// The skill of the row pointed at.
    CollectAnimationType tipTarget = CollectAnimationType::none;
    Vector3 posCorrection{0, 0, 0};

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipForUpgradeBtnDataTutorial::tipPrefab);
        f.Field("tipText", &ShowTipForUpgradeBtnDataTutorial::tipText);
        f.Field("tipTarget", &ShowTipForUpgradeBtnDataTutorial::tipTarget);
        f.Field("posCorrection", &ShowTipForUpgradeBtnDataTutorial::posCorrection);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipForUpgradeBtnTutorial : public TutorialBlockOf<ShowTipForUpgradeBtnDataTutorial> {
    ASH_COMPONENT(ShowTipForUpgradeBtnTutorial)
public:
    Ref<Transform> buttonsFolder;  ///< where the upgrade rows are
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipGO;  ///< a scene object kept over the chosen row, if set
    bool isGoal = false;
    std::vector<Ref<CollectorImprovePanelUI>> collectorImprovePanelsArr;
    Ref<CollectorImprovePanelUI> collectorImprovePanelUI;
    Vector3 correction{0, 0, 0};  ///< screen units from the row to tipGO

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("buttonsFolder", &ShowTipForUpgradeBtnTutorial::buttonsFolder);
        f.Field("tutorialMaskPanel", &ShowTipForUpgradeBtnTutorial::tutorialMaskPanel);
        f.Field("tipGO", &ShowTipForUpgradeBtnTutorial::tipGO);
        f.Field("correction", &ShowTipForUpgradeBtnTutorial::correction);
    }

    /// Caches the rows (first step only), chooses the part's row and binds its callback.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// tipGO follows the chosen row.
    void LateUpdate() override;
    /// The row was upgraded: the goal is raised and the open upgrade panel closed.
    void SetGoal() override;
    using AbstractTutorialBlock::SetGoal;
    /// tipGO goes, the row's callback is cleared, the mask goes.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    bool GoalRaised() const override { return isGoal; }
    void DumpState(nlohmann::json& out) const override;

private:
    bool cached_ = false;
};

}  // namespace ash
