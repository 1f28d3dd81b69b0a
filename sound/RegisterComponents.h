#pragma once
/// Puts the click-sound helper into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterSoundComponents(ComponentRegistry& registry);
}  // namespace ash
