#pragma once
/// Puts the navigation and path block components into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterNavigationGameComponents(ComponentRegistry& reg);
}  // namespace ash
