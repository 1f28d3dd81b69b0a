/*
 * Runs the tutorial as a cursor, `step`, moving over stepDatasList. Start, or a late restore, runs
 * the current step's start procedure; Update then polls that step's module and hands the next
 * index to StartStep when the goal is met. Parts are looked up lazily from their ids by
 * CheckDataBlock, so code that needs a part calls it first. A step lacking its module or part is
 * logged when it starts and counts as reached at the next poll, so it cannot stall the list. A
 * `step` equal to the step count means the tutorial is over.
 */
#include "tutorial/Tutorial.h"

#include <string_view>

#include "core/Main.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "tutorial/CameraFollowSceneObjTutorial.h"

namespace ash {

namespace {

// The tip kinds that point into a panel: a game saved on one of them resumes one step
// earlier, where the panel is opened.
bool IsMovedBackOnRestore(const AbstractTutorialBlock* module) {
    if (!module) return false;
    // The match is by type name, so renaming either kind without changing these strings would end
    // the step back with no error.
    const std::string_view name = module->TypeName();
    return name == "ShowTipForCraftBtnTutorial" || name == "ShowTipForUpgradeBtnTutorial";
}

}  // namespace

// ------------------------------------------------------------------ engine calls

void Tutorial::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
    tutorialBlocksList.clear();
    for (AbstractTutorialBlock* b : gameObject()->GetComponentsInChildren<AbstractTutorialBlock>(true))
        tutorialBlocksList.emplace_back(b);
}

// With a finished save, where `step` equals the count, or with an empty list, nothing starts here
// and OnTutorialComplete is not raised.
void Tutorial::Start() {
    MainRefs::Start();
    if (step < GetStepsCount()) {
        isTutorialActive = true;
        RunStartProcedure();
    }
}

void Tutorial::Update() {
    if (step < 0 || step >= GetStepsCount()) return;
    // a step is first polled in the frame after it started
    if (startedFrame_ == engine().frameCount()) return;
    // With three steps, meeting the goal of step 2 raises OnStepComplete(2) while `step` is still
    // 2, then StartStep(3) ends the tutorial. Since each started step waits a frame for its poll,
    // two broken steps in a row take two frames to pass.
    StepData& current = stepDatasList[step];
    bool reached;
    if (IsStepBroken(step)) {
        reached = true;  // logged when it started
    } else {
        reached = current.tutorialBlock->IsGoalReached(current.block.get());
    }
    if (!reached) return;
    OnStepComplete.Raise(step);
    ++step;
    StartStep(step);
}

void Tutorial::OnDestroy() {
    engine().managers().Remove(this);
}

// ------------------------------------------------------------------ queries

StepData* Tutorial::GetCurrentStepData() {
    // The pointer returned leads into the vector itself, so adding or removing a step can leave it
    // dangling.
    if (step < 0 || step >= GetStepsCount()) return nullptr;
    return &stepDatasList[step];
}

AbstractTutorialBlockPart* Tutorial::GetDataBlock() {
    if (step < 0 || step >= GetStepsCount()) return nullptr;
    CheckDataBlock(step);
    return stepDatasList[step].block.get();
}

// Compares the module only. When several steps use the same module, this is true on each of them,
// whichever part is current.
bool Tutorial::CheckActiveTutorialBlock(const AbstractTutorialBlock* module) const {
    if (step < 0 || step >= GetStepsCount() || !module) return false;
    return stepDatasList[step].tutorialBlock.get() == module;
}

// Can only set the flag; RestoreTutorialStep therefore clears it first.
void Tutorial::SetTutorialActivity() {
    if (step >= 0 && step < GetStepsCount()) isTutorialActive = true;
}

void Tutorial::CheckDataBlock(int index) {
    if (index < 0 || index >= GetStepsCount()) return;
    StepData& s = stepDatasList[index];
    // A part once found is kept in the step; a failed look-up leaves it empty and is tried again
    // on the next call.
    if (!s.block && s.tutorialBlock) s.block = s.tutorialBlock->GetBlockPart(s.id);
}

// The first match in play order wins. An unknown tag gives the step count, so with five steps the
// result is 5 and a test such as GetStep() < result holds until the tutorial is over.
int Tutorial::GetStepByTag(const std::string& tag) {
    for (int i = 0; i < GetStepsCount(); ++i) {
        CheckDataBlock(i);
        const auto& part = stepDatasList[i].block;
        if (part && part->IsTagExist(tag)) return i;
    }
    return GetStepsCount();
}

bool Tutorial::HaveCurrentStepThisTag(const std::string& tag) {
    if (!isTutorialActive) return false;
    AbstractTutorialBlockPart* part = GetDataBlock();
    return part && part->tag == tag;
}

// An empty result can mean an inactive tutorial, a missing part or a part without a tag.
std::string Tutorial::GetCurrentStepTag() {
    if (!isTutorialActive) return {};
    AbstractTutorialBlockPart* part = GetDataBlock();
    return part ? part->tag : std::string();
}

// The signal goes to the module and does not move `step` here; advancing is left to the poll in
// Update.
void Tutorial::SignalCurrentStep() {
    if (!isTutorialActive) return;
    if (StepData* s = GetCurrentStepData())
        if (AbstractTutorialBlock* b = s->tutorialBlock.get()) b->SetGoal();
}

void Tutorial::SignalCurrentStep(Transform* object) {
    if (!isTutorialActive) return;
    if (StepData* s = GetCurrentStepData())
        if (AbstractTutorialBlock* b = s->tutorialBlock.get()) b->SetGoal(object);
}

void Tutorial::SetStepCameraTarget(int index, Transform* target, bool onlyWhenEmpty) {
    if (index < 0 || index >= GetStepsCount()) return;
    CheckDataBlock(index);
    // The cast gives null both for an unresolved part and for a part of another kind, so the call
    // then does nothing.
    auto* part = dynamic_cast<CameraFollowSceneObjDataTutorial*>(stepDatasList[index].block.get());
    if (!part) return;
    if (onlyWhenEmpty && part->cameraTarget) return;
    part->cameraTarget = Ref<Transform>(target);
}

// ------------------------------------------------------------------ advancing

void Tutorial::StartStep(int s) {
    if (s < 0) {
        Debug::LogError("Tutorial: step " + std::to_string(s) + " does not exist; starting step 0");
        s = 0;
    }
    // Stored before the start procedure runs, because RunStartProcedure works on `step` and takes
    // no index.
    step = s;
    if (s >= GetStepsCount()) {
        // An index past the end is pulled back to the count: StartStep(9) with five steps leaves
        // `step` at 5. Both fields are settled before the event, so listeners already see a
        // finished tutorial.
        step = GetStepsCount();
        isTutorialActive = false;
        OnTutorialComplete.Raise();
        return;
    }
    RunStartProcedure();
    // Raised for a broken step too, since RunStartProcedure returns normally after logging it.
    OnStepStart.Raise(s);
}

void Tutorial::RunStartProcedure() {
    // Needs `step` to be a valid index. The frame is noted before the broken-step test so that a
    // broken step also waits for the next frame.
    startedFrame_ = engine().frameCount();
    CheckDataBlock(step);
    if (IsStepBroken(step)) {
        LogBrokenStep(step);
        return;
    }
    StepData& s = stepDatasList[step];
    s.tutorialBlock->OnStepStartProcedure(s.block.get());
}

// The caller must pass a valid index: CheckDataBlock ignores a bad one, but the line after it
// indexes the list directly.
bool Tutorial::IsStepBroken(int index) {
    CheckDataBlock(index);
    const StepData& s = stepDatasList[index];
    return !s.tutorialBlock || !s.block;
}

void Tutorial::LogBrokenStep(int index) {
    const StepData& s = stepDatasList[index];
    const std::string where = "Tutorial: step " + std::to_string(index) + " (part id " + std::to_string(s.id) + ")";
    // The module is tested first because the other message reads its type and path; with a module
    // present, the missing piece is the part.
    if (!s.tutorialBlock)
        Debug::LogError(where + " has no module; the step is skipped");
    else
        Debug::LogError(where + ": " + s.tutorialBlock->TypeName() + " on \"" + s.tutorialBlock->gameObject()->Path() +
                        "\" has no part with that id; the step is skipped");
}

// ------------------------------------------------------------------ saving

int Tutorial::RestoreTutorialStep(int tutorialStep) {
    const int count = GetStepsCount();
    int s = tutorialStep;
    if (s < 0) {
        Debug::LogError("Tutorial: the saved step " + std::to_string(s) + " is below 0; the tutorial starts at step 0");
        s = 0;
    } else if (s > count) {
        Debug::LogError("Tutorial: the saved step " + std::to_string(s) + " is beyond the " + std::to_string(count) +
                        " steps; the tutorial is taken as finished");
        s = count;
    }
    // With ten steps, a saved 4 on such a tip becomes 3, while a saved 9 stays. The test against
    // count - 1 comes first and also keeps a finished index or an empty list from being used to
    // index the vector.
    if (s < count - 1 && IsMovedBackOnRestore(stepDatasList[s].tutorialBlock.get()) && s > 0) --s;
    step = s;
    isTutorialActive = false;
    SetTutorialActivity();
    // restored after the first frame: the restored step starts as at the start of play
    if (started() && isTutorialActive) RunStartProcedure();
    return s;
}

// ------------------------------------------------------------------ authoring

StepData* Tutorial::AddNewStepDataToList(int index, int indexAfter) {
    if (index < 0 || index >= static_cast<int>(tutorialBlocksList.size()) || !tutorialBlocksList[index]) return nullptr;
    AbstractTutorialBlock* module = tutorialBlocksList[index].get();
    int id = 0;
    StepData data;
    data.tutorialBlock = Ref<AbstractTutorialBlock>(module);
    data.block = module->AddNewItem(id);
    data.id = id;
    data.block->tag = "tutorial_" + std::to_string(id);
    // With five steps, an indexAfter of 1 inserts at 2, 4 appends, and -3 inserts at 0. The
    // returned pointer holds only until the list next changes.
    if (indexAfter == -1 || indexAfter + 1 >= GetStepsCount()) {
        stepDatasList.push_back(std::move(data));
        return &stepDatasList.back();
    }
    const int at = indexAfter + 1 < 0 ? 0 : indexAfter + 1;
    return &*stepDatasList.insert(stepDatasList.begin() + at, std::move(data));
}

// The step is found by address, so the argument must point into stepDatasList; a copy matches
// nothing. The pointer must not be used after the call.
void Tutorial::RemoveStepDataFromList(const StepData* stepData) {
    for (auto it = stepDatasList.begin(); it != stepDatasList.end(); ++it)
        if (&*it == stepData) {
            // Copied out because erase destroys the step: the shared pointer keeps the part alive
            // until the module has removed it.
            Ref<AbstractTutorialBlock> module = it->tutorialBlock;
            std::shared_ptr<AbstractTutorialBlockPart> part = it->block;
            stepDatasList.erase(it);
            if (module && part) module->RemoveItem(part.get());
            return;
        }
}

void Tutorial::GetGUI(int index) {
    if (index < 0 || index >= GetStepsCount()) return;
    CheckDataBlock(index);
    StepData& s = stepDatasList[index];
    if (!s.block || !s.tutorialBlock) return;
    if (s.block->tag.empty()) s.block->tag = "tutorial_" + std::to_string(s.id);
    s.tutorialBlock->GetGUI(s.block.get());
}

// ------------------------------------------------------------------ dump

void Tutorial::DumpState(nlohmann::json& out) const {
    out["isTutorialActive"] = isTutorialActive;
    out["step"] = step;
    out["stepsCount"] = GetStepsCount();
    if (step < 0 || step >= GetStepsCount()) {
        out["currentStep"] = nullptr;
        return;
    }
    // Being const, the dump does not resolve the part, so the tag is null until other code has
    // looked it up.
    const StepData& s = stepDatasList[step];
    nlohmann::json cur;
    cur["kind"] = s.tutorialBlock ? nlohmann::json(s.tutorialBlock->GetName().text) : nlohmann::json();
    cur["module"] = s.tutorialBlock ? nlohmann::json(s.tutorialBlock->gameObject()->Path()) : nlohmann::json();
    cur["id"] = s.id;
    cur["tag"] = s.block ? nlohmann::json(s.block->tag) : nlohmann::json();
    cur["goalRaised"] = s.tutorialBlock ? s.tutorialBlock->GoalRaised() : false;
    out["currentStep"] = std::move(cur);
}

}  // namespace ash
