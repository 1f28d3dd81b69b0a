/*
 * Keeps an on/off state and the active flag of one object in step, whether the state comes from
 * code, a tap or the designer's start value, and announces changes made through SetIsOn.
 */
#include "platform/ui/Toggle.h"

namespace ash {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // State and graphic are updated before the announcement, so listeners find both already
    // switched.
    isOn = on;
    ShowGraphic();
    CallBinding();
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

bool Toggle::OnScreenTap(const Vector2&, const ScreenBox&) {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn);
    return true;
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

void Toggle::DumpState(nlohmann::json& out) const {
    out["isOn"] = isOn;
    out["interactable"] = interactable;
}

}  // namespace ash
