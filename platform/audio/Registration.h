#pragma once
/// Puts the audio seam's components (AudioSource) into the registry scene files use.

namespace ash {
class ComponentRegistry;
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace ash
