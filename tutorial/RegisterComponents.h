#pragma once
/// Puts the tutorial step kinds and the runner's extension into the registry scene files
/// use (the runner itself registers with the managers).

namespace ash {
class ComponentRegistry;
void RegisterTutorialComponents(ComponentRegistry& reg);
}  // namespace ash
