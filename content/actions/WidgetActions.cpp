// Script actions on the screen's widgets, the way the player uses them: flip a toggle,
// move a slider, switch the language. A control that is hidden, disabled or not
// interactable, or a value the player could not set, is an error and changes nothing.
#include <cmath>

#include "content/ActionRegistry.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace ash {

namespace {

/// The control of class T on the object an action names, usable by the player.
template <class T>
T* ControlArg(const nlohmann::json& a, Engine& e, const char* kind, std::string& err) {
    GameObject* go = actions::ObjectArg(a, e, err);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) {
        err = "object \"" + go->Path() + "\" has no " + kind;
        return nullptr;
    }
    if (const std::string why = c->WhyNotUsable(); !why.empty()) {
        err = std::string(kind) + " \"" + go->Path() + "\" cannot be used (" + why + ")";
        return nullptr;
    }
    return c;
}

}  // namespace

void RegisterWidgetActions(ActionRegistry& r) {
    r.Register(
        "toggle",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            if (!a.contains("on") || !a["on"].is_boolean()) return std::string("needs \"on\": true or false");
            Toggle* t = ControlArg<Toggle>(a, e, "toggle", err);
            if (t) t->SetIsOn(a["on"].get<bool>());
            return err;
        },
        "{\"object\": PATH, \"on\": BOOL}: switch a toggle on or off as the player does; a toggle that is not "
        "shown or not interactable is an error");
    r.Register(
        "slider",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const double v = actions::NumberArg(a, "value", err);
            if (!err.empty()) return std::string("needs \"value\": a number");
            Slider* s = ControlArg<Slider>(a, e, "slider", err);
            if (!s) return err;
            if (std::string why = s->CheckPlayerValue(static_cast<float>(v)); !why.empty())
                return "slider \"" + s->gameObject()->Path() + "\": " + why;
            s->SetValue(static_cast<float>(v));
            return std::string();
        },
        "{\"object\": PATH, \"value\": N}: move a slider to a value as the player does; a value outside its "
        "range (or not whole on a whole-number slider) or a slider not shown or not interactable is an error");
    r.Register(
        "language",
        [](const nlohmann::json& a, Engine& e) {
            std::string err;
            const std::string lang = actions::StringArg(a, "language", err);
            if (!err.empty()) return err;
            LocalizationSystem& l = e.GetSystem<LocalizationSystem>();
            if (l.SetLanguage(lang)) return std::string();
            std::string known;
            for (const std::string& k : l.Languages()) known += (known.empty() ? "" : ", ") + k;
            return "no localisation table of language \"" + lang + "\" (there are: " +
                   (known.empty() ? std::string("none") : known) + ")";
        },
        "{\"language\": NAME}: switch the texts to another language of the loaded tables");
}

}  // namespace ash
