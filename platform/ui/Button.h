#pragma once
/// A button of a screen panel. A press (Click) does something only when the button is
/// interactable, enabled and on an active object; it then calls the designer's binding
/// (`method` called by name on every behaviour of `target`) and the code listeners of
/// `onClick`, in that order. A finger's tap on it presses it.

#include <string>

#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace ash {

class Text;

class Button : public Selectable {
    ASH_COMPONENT(Button)
public:
    Button() = default;
    /// A copy (a template instance) keeps the designer fields; code listeners stay behind.
    Button(const Button& o) : Selectable(o) {}

    /// Code listeners, called after the designer binding.
    Event<> onClick;

    template <class F>
    static void Describe(F& f) {
        DescribeSelectable(f);
    }

    /// Interactable, enabled and active in the hierarchy.
    bool CanPress() const { return IsInteractable(); }
    /// The player's press. @return false (and nothing happens) when it cannot be pressed
    bool Click();
    /// The text the player reads on it: the first shown, enabled Text on the button or
    /// below it ("" when none).
    std::string Label() const;

    bool OnScreenTap(const Vector2& point, const ScreenBox& box) override;

    /// "interactable", "pressable" and the binding.
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
