#pragma once
/// Puts the navigation components (surface, agent, obstacle, modifier) into the registry
/// scene files use.

namespace ash {
class ComponentRegistry;
void RegisterNavigationComponents(ComponentRegistry& registry);
}  // namespace ash
