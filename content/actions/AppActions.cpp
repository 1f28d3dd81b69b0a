// Script actions of the app's lifecycle: focus lost or regained, the app quitting (the
// run ends), and the main screen's end-level button.
#include "content/ActionRegistry.h"
#include "core/Main.h"
#include "platform/loop/Engine.h"

namespace ash {

void RegisterAppActions(ActionRegistry& r) {
    r.Register(
        "focus",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            // Only a JSON boolean is accepted: 0, 1 or "false" is an error, and so is leaving the
            // key out, since there is no default direction.
            if (!a.contains("focus") || !a["focus"].is_boolean()) return "needs \"focus\": true or false";
            const bool focus = a["focus"].get<bool>();
            e.SetFocus(focus);
            return std::string();
        },
        "{\"focus\": BOOL}: the app loses (false) or regains (true) focus; losing it saves the game");
    r.Register(
        "quit",
        [](const nlohmann::json&, Engine& e) -> std::string {
            // Script::RunDue does not test for a quit between entries, so entries due in the same
            // call are still handed to the registry after this one.
            e.Quit();
            return std::string();
        },
        "{}: the app quits (it saves unless its last save is under 5 s old) and the run ends");
    r.Register(
        "endLevel",
        [](const nlohmann::json&, Engine& e) -> std::string {
            // Main is looked up each time the action runs, so the result depends on the scene
            // loaded at that moment.
            Main* main = e.scene().FindObjectOfType<Main>();
            if (!main) return std::string("no Main in the scene");
            main->EndLevel();
            return std::string();
        },
        "{}: the end-level button: carry the level's state over and load the next level");
}

}  // namespace ash
