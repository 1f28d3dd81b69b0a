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

void TogglePanel(GameObject& panel) { panel.SetActive(!panel.activeSelf()); }

}  // namespace ash
