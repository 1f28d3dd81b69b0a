#pragma once
/// Puts the outline effect (Outlinable) into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterOutlineComponents(ComponentRegistry& registry);
}  // namespace ash
