#pragma once
/// Wiring a panel's own controls: the panel hears each change of a slider's value
/// (once, however often it is wired; the listener dies with the panel), and a binding
/// name calls the panel's method of that name.

#include <string_view>
#include <utility>

#include "platform/ui/Slider.h"

namespace ash {

template <class C>
void CallOnSliderChange(Slider* slider, C* panel, void (C::*refresh)()) {
    if (!slider || !panel) return;
    const SubscriberKey key = SubscriberKey::Of(panel, refresh);
    if (slider->onValueChanged.Contains(key)) return;
    slider->onValueChanged.Subscribe(key, [panel, refresh](float) { (panel->*refresh)(); }, panel);
}

}  // namespace ash

namespace ash {

/// A panel's answer to a control's binding: the method of `table` named `name`, called.
/// @return whether the table names it
template <class C, size_t N>
bool CallByName(C* panel, std::string_view name, const std::pair<std::string_view, void (C::*)()> (&table)[N]) {
    for (const auto& [n, m] : table)
        if (n == name) {
            (panel->*m)();
            return true;
        }
    return false;
}

}  // namespace ash
