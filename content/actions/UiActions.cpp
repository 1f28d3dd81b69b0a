// Script actions of the screen panels: pressing a button the way the player does.
#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "ui/BigLootContainerUI.h"

namespace ash {

namespace {

/// The button an action names: "object" (a path or a name) carrying a Button, or, without
/// it, the open container panel's Open button.
Button* ButtonArg(const nlohmann::json& a, Engine& e, std::string& err) {
    if (a.contains("object")) {
        GameObject* go = actions::ObjectArg(a, e, err);
        if (!go) return nullptr;
        Button* b = go->GetComponent<Button>();
        if (!b) err = "object \"" + go->Path() + "\" has no Button";
        return b;
    }
    ClickablesContainersHandler* h = ClickablesContainersHandler::shared(e);
    GameObject* panel = h ? h->lootContainerPanel.get() : nullptr;
    if (!panel) {
        err = "no container panel is open (name a button with \"object\": PATH)";
        return nullptr;
    }
    BigLootContainerUI* ui = panel->GetComponent<BigLootContainerUI>();
    Button* b = ui ? ui->openButton.get() : nullptr;
    if (!b) err = "the container panel \"" + panel->Path() + "\" has no Open button";
    return b;
}

}  // namespace

void RegisterUiActions(ActionRegistry& r) {
    r.Register(
        "press",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            Button* b = ButtonArg(a, e, err);
            if (b && !b->Click()) {
                const GameObject* go = b->gameObject();
                err = "button \"" + go->Path() + "\" cannot be pressed (" +
                      (!b->interactable ? "not interactable" : "hidden or disabled") + ")";
            }
            return err;
        },
        "{\"object\"?: PATH}: press a button as the player does (without \"object\": the open container "
        "panel's Open button); a button that is not interactable or not shown is an error");
}

}  // namespace ash
