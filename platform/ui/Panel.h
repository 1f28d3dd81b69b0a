#pragma once
/// A panel the player opens and closes: the object is shown while open. Marks the object
/// as a panel in the screen's description, and tells code listeners when it opens and
/// closes. Panels made from templates are copies (Scene::Instantiate(template, folder))
/// placed in a folder of the screen.

#include "platform/events/Event.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class Panel : public Behaviour {
    ASH_COMPONENT(Panel)
public:
    Panel() = default;
    /// A copy keeps no listeners.
    Panel(const Panel& o) : Behaviour(o) {}

    Event<> onOpened;
    Event<> onClosed;

    /// Shown itself (its parents may still hide it).
    bool isOpen() const;
    void Open();
    void Close();
    /// Open ↔ closed.
    void Toggle();

    /// Answers "Open", "Close" and "Toggle", so a button's designer binding can open and
    /// close the panel.
    bool CallMethod(std::string_view name) override;

    void OnEnable() override { onOpened.Raise(); }
    void OnDisable() override { onClosed.Raise(); }
    void DumpState(nlohmann::json& out) const override { out["open"] = isOpen(); }
};

/// Shows a hidden panel object or hides a shown one (any object; a Panel on it hears of it).
void TogglePanel(GameObject& panel);

}  // namespace ash
