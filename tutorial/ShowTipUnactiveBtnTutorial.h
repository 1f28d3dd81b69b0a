#pragma once
/// A button held disabled until the resources it needs are stored: the tip stays and the
/// button is off until every entry of the list is held by one storage (an empty list ends
/// the step at its first poll).

#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "platform/ui/Button.h"
#include "tutorial/TipSupport.h"

namespace ash {

class ShowTipUnactiveBtnDataTutorial : public TutorialBlockPartOf<ShowTipUnactiveBtnDataTutorial> {
public:
    Ref<GameObject> tipPrefab;
    std::string tipText;
    Ref<Button> unactiveBtn;
    std::vector<CollectablesItemCount> needResourcesList;
    Vector3 posCorrection{0, 0, 0};  ///< screen units

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipUnactiveBtnDataTutorial::tipPrefab);
        f.Field("tipText", &ShowTipUnactiveBtnDataTutorial::tipText);
        f.Field("unactiveBtn", &ShowTipUnactiveBtnDataTutorial::unactiveBtn);
        f.Field("needResourcesList", &ShowTipUnactiveBtnDataTutorial::needResourcesList);
        f.Field("posCorrection", &ShowTipUnactiveBtnDataTutorial::posCorrection);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipUnactiveBtnTutorial : public TipGoalBlockOf<ShowTipUnactiveBtnDataTutorial> {
    ASH_COMPONENT(ShowTipUnactiveBtnTutorial)
public:
    /// The tip (moved, its text set); the button made not interactable.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// Every resource stored: the tip goes and the button can be pressed again.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    /// Only the storages end this step.
    void SetGoal() override {}
    using AbstractTutorialBlock::SetGoal;
};

}  // namespace ash
