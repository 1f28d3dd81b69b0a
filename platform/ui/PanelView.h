#pragma once
/// Reads a panel the way the player sees it: every text, image and button on the panel's
/// active objects, keyed by their path below the panel ("" for the panel itself). Hidden
/// objects are left out, as they would be on screen. Used by the dump and by tests.

#include <nlohmann/json.hpp>
#include <string>

namespace ash {

class GameObject;
class Button;

/// {"texts": {path: text}, "images": {path: {sprite, color, fillAmount}},
///  "buttons": {path: {interactable, pressable}}, "sliders": {path: {value, minValue,
///  maxValue, usable}}, "toggles": {path: {isOn, usable}}}; a section is left out when
///  empty. Screen positions and the whole screen: DescribeScreen (ScreenView.h).
nlohmann::json DescribePanel(const GameObject& panel);

/// The path of `obj` below `panel` ("" for the panel itself, "A/B" below it); the
/// object's full path when it is not under the panel.
std::string PathBelow(const GameObject& panel, const GameObject& obj);

/// The button at `path` below `panel` (a name or "A/B"), or none.
Button* FindButton(const GameObject& panel, const std::string& path);

}  // namespace ash
