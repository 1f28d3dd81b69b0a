/*
 * Sends a screen tap and a direct Click down one path, so both obey the same CanPress check.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Text.h"

namespace ash {

bool Button::Click() {
    if (!CanPress()) return false;
    CallBinding();
    onClick.Raise();
    return true;
}

std::string Button::Label() const {
    const GameObject* go = gameObject();
    if (!go) return {};
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (t->enabled()) return t->text;
    return {};
}

bool Button::OnScreenTap(const Vector2&, const ScreenBox&) { return Click(); }

void Button::DumpState(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["pressable"] = CanPress();
    if (target) out["target"] = target->Path();
    if (!method.empty()) out["method"] = method;
}

}  // namespace ash
