#pragma once

namespace ash {

class ComponentRegistry;

/// Registers the user interface components (BigLootContainerUI, TapPanel and the other
/// panels as they come).
void RegisterUiComponents(ComponentRegistry& reg);

}  // namespace ash
