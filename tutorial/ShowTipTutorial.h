#pragma once
/// A tip pointing at a control or a scene object, with the icon of a resource; ends when
/// the control is used (a signal, or a signal naming the target) or when the player has
/// ordered the craft of the part's item. With `applyMaskPanel` the rest of the screen is
/// masked and a copy of the target stands above the mask for the player to press.
/// Everything appears 0.1 s after the step starts.

#include <optional>
#include <string>

#include "core/vocabulary/Enums.h"
#include "tutorial/TipSupport.h"

namespace ash {

class ShowTipDataTutorial : public TutorialBlockPartOf<ShowTipDataTutorial> {
public:
    Ref<GameObject> tipPrefab;
    std::string tipText;
    ResourceType resourceType = ResourceType::none;
    Ref<Transform> tipTarget;
    Vector3 posCorrection{0, 0, 0};  ///< screen units
    bool applyMaskPanel = false;
    Ref<GameObject> tutorialMaskPanel;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("tipPrefab", &ShowTipDataTutorial::tipPrefab);
        f.Field("tipText", &ShowTipDataTutorial::tipText);
        f.Field("resourceType", &ShowTipDataTutorial::resourceType);
        f.Field("tipTarget", &ShowTipDataTutorial::tipTarget);
        f.Field("posCorrection", &ShowTipDataTutorial::posCorrection);
        f.Field("applyMaskPanel", &ShowTipDataTutorial::applyMaskPanel);
        f.Field("tutorialMaskPanel", &ShowTipDataTutorial::tutorialMaskPanel);
    }
    std::optional<std::string> GetText() const override { return tipText; }
};

class ShowTipTutorial : public TipGoalBlockOf<ShowTipDataTutorial> {
    ASH_COMPONENT(ShowTipTutorial)
public:
    /// Seconds between the step's start and the tip.
    static constexpr float kShowDelay = 0.1f;

    Ref<GameObject> tempButtonGO;  ///< the copy of the target above the mask

    /// Remembers the part; the tip follows 0.1 s later.
    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// Raises the goal when `object` is the part's target.
    void SetGoal(Transform* object) override;
    using TipGoalBlockOf::SetGoal;
    /// The goal is raised, or the main screen's ordered craft is the part's item: the tip,
    /// the copy and the mask go.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    void DumpState(nlohmann::json& out) const override;

private:
    Routine ShowAfterDelay(std::shared_ptr<ShowTipDataTutorial> part);
};

}  // namespace ash
