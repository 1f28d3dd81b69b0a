#pragma once
/// Puts the screen widgets (Canvas, ScreenRect, Panel, Text, Image, Button, Slider,
/// Toggle, LayoutGroup, ScrollRect, ScreenFollower, LineRenderer, LocalizedText) and the
/// LocalizationTable designer data into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterUiWidgetComponents(ComponentRegistry& registry);
}  // namespace ash
