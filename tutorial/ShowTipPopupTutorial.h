#pragma once
/// A pop-up without text that waits for a signal (SetGoal()); drawn above the other tips.

#include "tutorial/TipSupport.h"

namespace ash {

class ShowTipPopupDataTutorial : public TutorialBlockPartOf<ShowTipPopupDataTutorial> {
public:
    Ref<GameObject> tipPrefab;
    Vector3 posCorrection{0, 0, 0};  ///< screen units

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipPopupDataTutorial::tipPrefab);
        f.Field("posCorrection", &ShowTipPopupDataTutorial::posCorrection);
    }
};

class ShowTipPopupTutorial : public TipGoalBlockOf<ShowTipPopupDataTutorial> {
    ASH_COMPONENT(ShowTipPopupTutorial)
public:
    /// The pop-up, moved, last in its folder.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// The signal came: the pop-up goes.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

}  // namespace ash
