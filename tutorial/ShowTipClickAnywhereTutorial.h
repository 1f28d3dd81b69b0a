#pragma once
/// A message the player taps away: the tip and the mask stay until a finger goes down
/// anywhere (a press in the frame the step started does not count).

#include <optional>
#include <string>

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class ShowTipClickAnywhereDataTutorial : public TutorialBlockPartOf<ShowTipClickAnywhereDataTutorial> {
public:
    Ref<GameObject> tipPrefab;
    std::string tipText;
    Vector3 posCorrection{0, 0, 0};  ///< screen units

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipClickAnywhereDataTutorial::tipPrefab);
        f.Field("tipText", &ShowTipClickAnywhereDataTutorial::tipText);
        f.Field("posCorrection", &ShowTipClickAnywhereDataTutorial::posCorrection);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipClickAnywhereTutorial : public TutorialBlockOf<ShowTipClickAnywhereDataTutorial> {
    ASH_COMPONENT(ShowTipClickAnywhereTutorial)
public:
    Ref<Transform> tipsFolder;
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipGO;         ///< the tip shown
    Ref<GameObject> tempButtonGO;  ///< not used by this kind

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("tipsFolder", &ShowTipClickAnywhereTutorial::tipsFolder);
        f.Field("tutorialMaskPanel", &ShowTipClickAnywhereTutorial::tutorialMaskPanel);
    }

    /// The tip (moved, its text set) and the mask.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// A finger went down this frame: the tip and the mask go.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
