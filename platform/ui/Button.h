#pragma once
/// A button of a screen panel. A press (Click) does something only when the button is
/// interactable, enabled and on an active object; it then calls the designer's binding
/// (`method` called by name on every behaviour of `target`) and the code listeners of
/// `onClick`, in that order.

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace ash {

class Button : public Behaviour {
    ASH_COMPONENT(Button)
public:
    Button() = default;
    /// A copy (a template instance) keeps the designer fields; code listeners stay behind.
    Button(const Button& o) : Behaviour(o), interactable(o.interactable), target(o.target), method(o.method) {}

    bool interactable = true;
    /// Designer binding: the object whose behaviours answer `method` (none = no binding).
    Ref<GameObject> target;
    std::string method;
    /// Code listeners, called after the designer binding.
    Event<> onClick;

    template <class F>
    static void Describe(F& f) {
        f.Field("interactable", &Button::interactable);
        f.Field("target", &Button::target);
        f.Field("method", &Button::method);
    }

    /// Interactable, enabled and active in the hierarchy.
    bool CanPress() const;
    /// The player's press. @return false (and nothing happens) when it cannot be pressed
    bool Click();

    /// "interactable", "pressable" and the binding.
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
