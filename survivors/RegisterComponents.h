#pragma once
/// Puts the survivor components into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterSurvivorComponents(ComponentRegistry& reg);
}  // namespace ash
