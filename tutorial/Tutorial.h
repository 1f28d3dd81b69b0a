#pragma once
/// The tutorial runner: a strictly ordered list of steps played on top of the game. Each
/// step pairs a module (a step kind) with one data part of that module. The runner starts
/// the current step, polls its goal once per frame, advances one step at most per frame
/// and raises its notifications; the rest of the game asks it where it stands (to hold
/// features back until a tagged step) and signals the current step's module.
///
/// The step index is the tutorial's only saved state (the save record's `tutorialStep`):
/// the save manager reads `step` and gives it back through RestoreTutorialStep before the
/// first frame.

#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/ITutorial.h"
#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "tutorial/AbstractTutorialExtension.h"
#include "tutorial/StepData.h"

namespace ash {

class Tutorial : public MainRefs, public ITutorial, public SharedManager<Tutorial> {
    ASH_COMPONENT(Tutorial)
public:
    /// The steps in play order (designer data).
    std::vector<StepData> stepDatasList;
    /// The modules found under the runner's scene object (authoring).
    std::vector<Ref<AbstractTutorialBlock>> tutorialBlocksList;
    /// Index of the current step; 0 on a fresh game, the step count once over.
    int step = 0;
    /// Raised with the new index after StartStep has started a step.
    Event<int> OnStepStart;
    /// Raised when the current step's goal is reached, with `step` at that moment.
    Event<int> OnStepComplete;
    /// Raised once when StartStep runs past the last step.
    Event<> OnTutorialComplete;
    /// True while a step is current.
    bool isTutorialActive = false;
    std::vector<Ref<AbstractTutorialExtension>> tutorialExtensionsList;
    /// Scroll position of the authoring step list.
    Vector2 scrollPos;

    template <class F>
    static void Describe(F& f) {
        f.Field("stepDatasList", &Tutorial::stepDatasList);
        f.Field("tutorialExtensionsList", &Tutorial::tutorialExtensionsList);
    }

    // ---- engine calls ----
    /// Creation step: becomes `shared`, registers with the start-up barrier, collects the
    /// modules under its object.
    void Awake() override;
    /// First frame: the current step (restored or 0) starts, without OnStepStart.
    void Start() override;
    /// The goal poll: at most one step ends per frame.
    void Update() override;
    void OnDestroy() override;

    // ---- queries ----
    int GetStepsCount() const { return static_cast<int>(stepDatasList.size()); }
    /// The current step, or none past the last one.
    StepData* GetCurrentStepData();
    /// The current step's part (resolved), or none past the last step.
    AbstractTutorialBlockPart* GetDataBlock();
    /// True when `step` is a valid index and the current step's module is `module`.
    bool CheckActiveTutorialBlock(const AbstractTutorialBlock* module) const;
    /// Sets isTutorialActive when a step remains (after restoring the saved index).
    void SetTutorialActivity();

    // ---- ITutorial ----
    bool IsTutorialActive() const override { return isTutorialActive; }
    int GetStep() const override { return step; }
    int GetStepByTag(const std::string& tag) override;
    bool HaveCurrentStepThisTag(const std::string& tag) override;
    std::string GetCurrentStepTag() override;
    void SignalCurrentStep() override;
    void SignalCurrentStep(Transform* object) override;
    void SetStepCameraTarget(int index, Transform* target, bool onlyWhenEmpty) override;

    // ---- advancing ----
    /// Makes step `s` current: past the last step the tutorial ends (OnTutorialComplete);
    /// otherwise its module's start procedure runs, then OnStepStart(s). A negative `s` is
    /// logged and starts step 0.
    void StartStep(int s);
    /// Resolves the part of step `index` from its id when not yet done.
    void CheckDataBlock(int index);

    // ---- saving ----
    /// Puts back the saved step index before the first frame and marks the tutorial
    /// active when a step remains. An index on a craft-button or upgrade-button tip (not
    /// the last step) goes back one step; an index beyond the list is logged and taken as
    /// finished; a negative one is logged and taken as 0. Called after the first frame, the
    /// restored step also starts.
    /// @return the index now current, which the save record keeps
    int RestoreTutorialStep(int tutorialStep);

    // ---- authoring ----
    /// Adds a new part to the module at `index` of tutorialBlocksList and a step for it:
    /// appended when `indexAfter` is -1, else inserted after `indexAfter`.
    /// @return the new step, or none when there is no such module
    StepData* AddNewStepDataToList(int index, int indexAfter);
    /// Removes the step and its part.
    void RemoveStepDataFromList(const StepData* stepData);
    /// Resolves the step's part, gives it its default tag when it has none, and calls the
    /// module's GetGUI.
    void GetGUI(int index);

    /// active, step, stepsCount, the current step (kind, id, tag, goal raised).
    void DumpState(nlohmann::json& out) const override;

private:
    /// A step whose module or part is missing: logged once per start, then skipped by the
    /// next poll.
    bool IsStepBroken(int index);
    void LogBrokenStep(int index);
    void RunStartProcedure();
    long long startedFrame_ = -1;  ///< frame in which the current step started
};

}  // namespace ash
