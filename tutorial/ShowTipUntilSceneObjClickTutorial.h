#pragma once
/// A tip until the player taps a scene object once the resources are there: a tap while
/// something is missing is lost, and the player taps again.

#include <optional>
#include <string>
#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "tutorial/TipSupport.h"

namespace ash {

class ShowTipUntilSceneObjClickDataTutorial : public TutorialBlockPartOf<ShowTipUntilSceneObjClickDataTutorial> {
public:
    Ref<GameObject> tipPrefab;
    /// Empty: the template's own text stays.
    std::string tipText;
    Vector3 posCorrection{0, 0, 0};  ///< screen units
    Ref<Transform> tipTarget;
    std::vector<CollectablesItemCount> needResourcesList;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipUntilSceneObjClickDataTutorial::tipPrefab);
        f.Field("tipText", &ShowTipUntilSceneObjClickDataTutorial::tipText);
        f.Field("posCorrection", &ShowTipUntilSceneObjClickDataTutorial::posCorrection);
        f.Field("tipTarget", &ShowTipUntilSceneObjClickDataTutorial::tipTarget);
        f.Field("needResourcesList", &ShowTipUntilSceneObjClickDataTutorial::needResourcesList);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipUntilSceneObjClickTutorial : public TipGoalBlockOf<ShowTipUntilSceneObjClickDataTutorial> {
    ASH_COMPONENT(ShowTipUntilSceneObjClickTutorial)
public:
    /// The tip, moved; its text set only when the part has one.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// Only the tap on the object ends this step.
    void SetGoal() override {}
    /// A tap on the part's target with every resource stored raises the goal.
    void SetGoal(Transform* object) override;
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

}  // namespace ash
