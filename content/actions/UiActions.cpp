// Script actions of the screen panels: pressing a button the way the player does, and
// opening or closing a panel through the screen's button for it.
#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "ui/BigLootContainerUI.h"
#include "ui/UI.h"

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

/// The panel an action names in "panel": a panel field of the main screen
/// ("craftPanel" …) or an object path.
GameObject* PanelArg(const nlohmann::json& a, Engine& e, UI* u, std::string& err) {
    const std::string name = actions::StringArg(a, "panel", err);
    if (!err.empty()) return nullptr;
    if (u)
        for (const auto& [field, panel] : u->Panels())
            if (field == name) {
                if (!panel) err = "the main screen has no " + field + " in this scene";
                return panel;
            }
    nlohmann::json byPath = {{"object", name}};
    GameObject* go = actions::ObjectArg(byPath, e, err);
    if (go && !go->GetComponent<Panel>()) {
        if (u)
            for (const auto& [field, panel] : u->Panels())
                if (panel == go) return go;
        err = "\"" + go->Path() + "\" is not a panel";
        return nullptr;
    }
    if (!go) {
        std::string known;
        if (u)
            for (const auto& [field, panel] : u->Panels())
                if (panel) known += (known.empty() ? "" : ", ") + field;
        err = "no panel \"" + name + "\" (a panel of the main screen: " + (known.empty() ? "none" : known) +
              "; or an object path)";
    }
    return go;
}

/// Whether pressing `b` opens (`open`) or closes `panel`: a binding on the panel itself
/// (Open/Close/Toggle) or a main screen binding that toggles it.
bool Toggles(const Button& b, GameObject* panel, UI* u, bool open) {
    GameObject* target = b.target.get();
    if (!target) return false;
    if (target == panel)
        return b.method == "Toggle" || b.method == (open ? "Open" : "Close");
    if (u && target == u->gameObject()) {
        if (u->PanelToggledBy(b.method) != panel) return false;
        // the train panel's own close button and the tap on the truck are two different ways
        if (b.method == "HideTruckTrainPanel") return !open;
        if (b.method == "ShowTruckTrainPanel") return open;
        return true;
    }
    return false;
}

/// Presses the screen's button that opens or closes `panel`, or says why it cannot.
std::string PressPanelButton(Engine& e, GameObject* panel, UI* u, bool open) {
    if (UI::IsOpen(panel) == open)
        return "panel \"" + panel->Path() + "\" is " + (open ? "open" : "closed") + " already";
    Button* usable = nullptr;
    Button* first = nullptr;  // the one whose reason is told: a shown one before a hidden one
    for (Button* b : e.scene().FindObjectsOfType<Button>(true)) {
        if (!Toggles(*b, panel, u, open)) continue;
        if (!first || (!first->shown() && b->shown())) first = b;
        if (b->CanPress()) {
            usable = b;
            break;
        }
    }
    if (!first)
        return "no button on the screen " + std::string(open ? "opens" : "closes") + " panel \"" + panel->Path() + "\"";
    if (!usable)
        return "the button \"" + first->gameObject()->Path() + "\" for panel \"" + panel->Path() +
               "\" cannot be pressed (" + first->WhyNotUsable() + ")";
    usable->Click();
    return {};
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
    for (const bool open : {true, false})
        r.Register(
            open ? "openPanel" : "closePanel",
            [open](const nlohmann::json& a, Engine& e) {
                std::string err;
                UI* u = UI::shared(e);
                GameObject* panel = PanelArg(a, e, u, err);
                if (!panel) return err;
                return PressPanelButton(e, panel, u, open);
            },
            open ? "{\"panel\": NAME|PATH}: open a panel by pressing the screen's button for it (NAME: a panel of the "
                   "main screen, e.g. \"craftPanel\"); a panel already open, one no shown button opens, or a button "
                   "that cannot be pressed is an error"
                 : "{\"panel\": NAME|PATH}: close a panel by pressing the screen's button for it (its close button "
                   "or the button that toggles it); a closed panel or no usable button is an error");
    r.Register(
        "cheatSpeed",
        [](const nlohmann::json&, Engine& e) {
            UI* u = UI::shared(e);
            if (!u) return std::string("no main screen (UI) in the scene");
            u->SetCheatSpeed();
            return std::string();
        },
        "{}: developer control: the assembling speed factor switches between 1 and 10");
}

}  // namespace ash
