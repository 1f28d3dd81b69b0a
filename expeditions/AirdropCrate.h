#pragma once
/// What the two crate kinds (the simple airdrop and the golden one) share: where a falling
/// crate lands, what the landing does, and how a finished crate leaves the scene.

#include <string_view>

namespace ash {

class AbstractResourceProducer;
class GameObject;
class IAirdropExtension;
class ISoundMusic;

namespace airdrop {

/// Ground a falling crate lands on: an object named "Terrain", or one whose name contains
/// "Airdrop" (another crate).
bool IsLandingSurface(const GameObject* other);
/// The landing: the landing sound when `playSound`; an empty crate leaves the list and is
/// destroyed; any other is enabled (offered once the save has loaded) and the totals
/// panel is rebuilt.
void Land(AbstractResourceProducer& crate, IAirdropExtension& ext, bool isEmpty, bool playSound);
/// The crate leaves AdsHandler's list (the panel follows) and is destroyed `delay`
/// seconds later.
void Remove(AbstractResourceProducer& crate, IAirdropExtension& ext, float delay);

}  // namespace airdrop
}  // namespace ash
