#pragma once
/// A pointer on a scene object, following it as the camera moves, with an optional tip
/// beside it; ends when the object is tapped.

#include <optional>
#include <string>

#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class ShowTipForSceneObjClickDataTutorial : public TutorialBlockPartOf<ShowTipForSceneObjClickDataTutorial> {
public:
    bool showTip = false;
    std::string tipText;
    Vector3 posCorrection{0, 0, 0};  ///< screen units, from the pointer to the tip
    Ref<Transform> tipTarget;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("showTip", &ShowTipForSceneObjClickDataTutorial::showTip);
        f.Field("tipText", &ShowTipForSceneObjClickDataTutorial::tipText);
        f.Field("posCorrection", &ShowTipForSceneObjClickDataTutorial::posCorrection);
        f.Field("tipTarget", &ShowTipForSceneObjClickDataTutorial::tipTarget);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipForSceneObjClickTutorial : public TutorialGoalBlockOf<ShowTipForSceneObjClickDataTutorial> {
    ASH_COMPONENT(ShowTipForSceneObjClickTutorial)
public:
    Ref<GameObject> tipPrefab;
    Ref<GameObject> pointerPrefab;
    Ref<Transform> tipsFolder;
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipGO;
    Ref<GameObject> pointerGO;

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("tipPrefab", &ShowTipForSceneObjClickTutorial::tipPrefab);
        f.Field("pointerPrefab", &ShowTipForSceneObjClickTutorial::pointerPrefab);
        f.Field("tipsFolder", &ShowTipForSceneObjClickTutorial::tipsFolder);
        f.Field("tutorialMaskPanel", &ShowTipForSceneObjClickTutorial::tutorialMaskPanel);
    }

    /// The pointer (bobbing) and, when the part asks, the tip with its text, both placed.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// While the pointer exists: the pointer at the object's screen point, the tip beside it.
    void LateUpdate() override;
    /// Only the tap on the object ends this step.
    void SetGoal() override {}
    /// Raises the goal when `object` is the part's target.
    void SetGoal(Transform* object) override;
    /// The pointer, the tip and the mask go.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void Place();
};

}  // namespace ash
