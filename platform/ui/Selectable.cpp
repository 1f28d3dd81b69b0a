/*
 * Derives a control's usability and tint afresh from its flags and its object's active state on
 * each call, and sends the designer's method call to the bound object.
 */
#include "platform/ui/Selectable.h"

#include "platform/loop/Engine.h"
#include "platform/ui/UiSystem.h"

namespace ash {

bool Selectable::IsInteractable() const { return interactable && WhyNotUsable().empty(); }

bool Selectable::shown() const {
    const GameObject* go = gameObject();
    return go && go->activeInHierarchy();
}

void Selectable::SetShown(bool show) {
    if (GameObject* go = gameObject()) go->SetActive(show);
}

// Clamping follows the multiplier, so a disabled alpha of 0.5 with multiplier 3 ends at 1.
Color Selectable::CurrentColor() const {
    const Color c = IsInteractable() ? colors.normalColor : colors.disabledColor;
    const float m = colors.colorMultiplier;
    return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

// The first matching reason wins, so a hidden control reports "hidden" even when it is also
// disabled.
std::string Selectable::WhyNotUsable() const {
    if (!shown()) return "hidden";
    if (!enabled()) return "disabled";
    if (!interactable) return "not interactable";
    return {};
}

void Selectable::Awake() { UiSystem::Of(engine()); }

void Selectable::CallBinding() {
    Ref<GameObject> bound = target;
    const std::string name = method;
    if (GameObject* t = bound.get(); t && !name.empty()) t->SendMessage(name);
}

}  // namespace ash
