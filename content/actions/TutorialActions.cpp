// Script actions on the tutorial runner: a signal to the current step, as the game's own
// senders give it, and a jump to a tagged step for designers trying out a late step.
#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"
#include "tutorial/Tutorial.h"

namespace ash {

namespace {

Tutorial* RunnerOf(Engine& e, std::string& err) {
    Tutorial* t = e.scene().FindObjectOfType<Tutorial>(true);
    if (!t) err = "the scene has no tutorial runner";
    return t;
}

}  // namespace

void RegisterTutorialActions(ActionRegistry& r) {
    r.Register(
        "tutorialSignal",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            Tutorial* t = RunnerOf(e, err);
            if (!t) return err;
            if (a.contains("object")) {
                GameObject* go = actions::ObjectArg(a, e, err);
                if (!go) return err;
                t->SignalCurrentStep(go->transform());
            } else {
                t->SignalCurrentStep();
            }
            return std::string();
        },
        "{\"object\"?: PATH}: signal the current tutorial step (SetGoal(), or SetGoal(object) with an object)");
    r.Register(
        "tutorialJump",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const std::string tag = actions::StringArg(a, "tag", err);
            if (!err.empty()) return err;
            Tutorial* t = RunnerOf(e, err);
            if (!t) return err;
            const int index = t->GetStepByTag(tag);
            if (index >= t->GetStepsCount()) return "no tutorial step carries the tag \"" + tag + "\"";
            // a jump also brings a finished tutorial back
            t->step = index;
            t->SetTutorialActivity();
            t->StartStep(index);
            return std::string();
        },
        "{\"tag\": T}: start the tutorial step with tag T");
}

}  // namespace ash
