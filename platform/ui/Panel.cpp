/*
 * Opens and closes a panel through its object's own active flag. No separate open state is kept,
 * so isOpen also follows changes made directly on the object.
 */
#include "platform/ui/Panel.h"

#include "platform/scene/GameObject.h"

namespace ash {

bool Panel::isOpen() const {
    const GameObject* go = gameObject();
    return go && go->activeSelf();
}

void Panel::Open() {
    if (GameObject* go = gameObject()) go->SetActive(true);
}

void Panel::Close() {
    if (GameObject* go = gameObject()) go->SetActive(false);
}

void Panel::Toggle() {
    if (GameObject* go = gameObject()) TogglePanel(*go);
}

// Names not handled here go to the base class, and its answer is returned.
bool Panel::CallMethod(std::string_view name) {
    if (name == "Open") Open();
    else if (name == "Close") Close();
    else if (name == "Toggle") Toggle();
    else return Behaviour::CallMethod(name);
    return true;
}

void TogglePanel(GameObject& panel) { panel.SetActive(!panel.activeSelf()); }

}  // namespace ash
