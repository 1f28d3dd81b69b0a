#include "platform/ui/Button.h"

namespace ash {

bool Button::CanPress() const {
    const GameObject* go = gameObject();
    return interactable && enabled() && go && go->activeInHierarchy();
}

bool Button::Click() {
    if (!CanPress()) return false;
    // the listeners may destroy the panel this button sits on: keep what is needed first
    Ref<GameObject> bound = target;
    const std::string name = method;
    if (GameObject* t = bound.get(); t && !name.empty()) t->SendMessage(name);
    onClick.Raise();
    return true;
}

void Button::DumpState(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["pressable"] = CanPress();
    if (target) out["target"] = target->Path();
    if (!method.empty()) out["method"] = method;
}

}  // namespace ash
