/*
 * Prints a tutorial's progress from its events, with Frame filling in the opening step, which has
 * no start event. The constructor subscribes with a key made from this object's address and the
 * destructor unsubscribes with the same key, as the callbacks use this object. Without a Tutorial
 * in the scene the methods print nothing and the summary is empty.
 */
#include "content/PlayTutorialLines.h"

#include "platform/loop/Engine.h"
#include "tutorial/Tutorial.h"

namespace ash {

PlayTutorialLines::PlayTutorialLines(Engine& engine, std::function<void(const std::string&)> line)
    : tutorial_(engine.scene().FindObjectOfType<Tutorial>(true)), line_(std::move(line)) {
    Tutorial* t = tutorial_.get();
    if (!t) return;
    const SubscriberKey key = SubscriberKey::Tag(this);
    t->OnStepStart.Subscribe(key, [this](int s) {
        current_ = s;
        line_("tutorial step " + Describe(s) + " started");
    });
    // after a branch the runner reports the step before the target; say which step ended
    t->OnStepComplete.Subscribe(key, [this](int s) {
        // With step 4 running and 7 reported, this prints that step 4 completed, jumping to step
        // 8.
        line_("tutorial step " + std::to_string(current_) + " completed" +
              (s == current_ ? std::string() : ", jumping to step " + std::to_string(s + 1)));
    });
    t->OnTutorialComplete.Subscribe(key, [this] { line_("tutorial completed"); });
}

PlayTutorialLines::~PlayTutorialLines() {
    if (Tutorial* t = tutorial_.get()) {
        const SubscriberKey key = SubscriberKey::Tag(this);
        t->OnStepStart.Unsubscribe(key);
        t->OnStepComplete.Unsubscribe(key);
        t->OnTutorialComplete.Unsubscribe(key);
    }
}

// Waits until the tutorial has started, then acts once. An inactive tutorial uses up that one
// chance without a line.
void PlayTutorialLines::Frame() {
    if (announced_) return;
    Tutorial* t = tutorial_.get();
    if (!t || !t->started()) return;
    announced_ = true;
    current_ = t->step;
    // the first step starts without OnStepStart
    if (t->isTutorialActive) line_("tutorial step " + Describe(t->step) + " started");
}

// Gives the bare number for an index outside the step list, otherwise adds the block's name and
// tag where they exist.
std::string PlayTutorialLines::Describe(int index) const {
    Tutorial* t = tutorial_.get();
    std::string text = std::to_string(index);
    if (!t || index < 0 || index >= t->GetStepsCount()) return text;
    const StepData& s = t->stepDatasList[index];
    if (s.tutorialBlock) text += ": " + s.tutorialBlock->GetName().text;
    if (s.block) text += " \"" + s.block->tag + "\"";
    return text;
}

std::string PlayTutorialLines::Summary() const {
    Tutorial* t = tutorial_.get();
    if (!t || t->GetStepsCount() == 0) return {};
    // An inactive tutorial counts as finished only when its step has run past the last index.
    return "tutorial: step " + std::to_string(t->step) + " of " + std::to_string(t->GetStepsCount()) + ", " +
           (t->isTutorialActive ? "active" : (t->step >= t->GetStepsCount() ? "finished" : "not started"));
}

}  // namespace ash
