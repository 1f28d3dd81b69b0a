#pragma once
/// Spawning loot: copies of the loot template of a resource type (SharedObjects'
/// lootPrefabsList) placed at a spawn point with a random rotation and pushed out with
/// random forces along the spawn point's axes. Each copy is a producer survivors pick up.

#include <vector>

#include "core/vocabulary/Enums.h"
#include "platform/math/Math.h"

namespace ash {

class AbstractResourceCollector;
class GameObject;
class MainRefs;
class Transform;

struct LootSpill {
    Transform* spawnPoint = nullptr;  ///< where the copies appear and whose axes push them
    Vector2 forceRangeZ;              ///< (min, max) newtons along the forward axis
    Vector2 forceRangeXY;             ///< (min, max) newtons along the right and up axes
};

/// Spawns ⌈canGive⌉ copies of the loot template of `type`; each copy's producer is claimed
/// by `claimedBy` (none: unclaimed). Logs and spawns nothing without a template.
/// @return the copies, in spawn order
std::vector<GameObject*> SpawnLoot(const MainRefs& self, const LootSpill& spill, ResourceType type, float canGive,
                                   AbstractResourceCollector* claimedBy);

/// The loot template of `type` (the first entry of lootPrefabsList with a template), or none.
GameObject* FindLootTemplate(const MainRefs& self, ResourceType type);

}  // namespace ash
