#pragma once
/// Puts the ad bridge and its small scene users into the registry scene files use (the
/// two ad managers with a place in the start-up barrier are registered with the core's).

namespace ash {
class ComponentRegistry;
void RegisterAdsComponents(ComponentRegistry& reg);
}  // namespace ash
