#pragma once
/// Puts the screen widgets (Text, Image, Button) into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterUiWidgetComponents(ComponentRegistry& registry);
}  // namespace ash
