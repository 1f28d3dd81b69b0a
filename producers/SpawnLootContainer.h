#pragma once
/// The closed producers that turn what they give into loot on the ground: rubble heaps
/// (HeapLootContainer), car wrecks and boxes (SmallLootContainer) and trees
/// (TreeLootContainer). The player taps one, survivors open it at its open point while
/// its timer runs, and from then on every portion it gives is spawned as loot objects
/// (copies of the loot template of the type, from SharedObjects) pushed out of
/// `lootSpawnPoint` with random forces; survivors then pick the loot up as separate
/// producers. Heaps and trees spill everything when they open; a box gives portions to
/// the survivors that loot it.

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ProducerLootContainer.h"
#include "survivors/ISmallLootContainer.h"

namespace ash {

class CollectResourceTask;
class HumanCollector;

class SpawnLootContainer : public ProducerLootContainer, public ISmallLootContainer {
public:
    SpawnLootContainer() = default;
    /// A copy keeps the designer fields; it is not opening.
    SpawnLootContainer(const SpawnLootContainer& o);

    // ---- fields, in declaration order (isNeedTap and the opening's own come with the
    // bases: openTypeAnim, openPoint, soundTypes, human, isHacked, isInHackProcess,
    // unlockTimer, hackIcon; the class-specific ones live in the subclasses) ----
    /// (min, max) of the push along the spawn point's forward axis, newtons.
    Vector2 spawnForceRangeZ;
    /// (min, max) of the pushes along the spawn point's right and up axes, newtons.
    Vector2 spawnForceRangeXY;
    Ref<Transform> lootSpawnPoint;  ///< where loot appears (its own node when unset)

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("isNeedTap", &SpawnLootContainer::isNeedTap);
        f.Field("openTypeAnim", &SpawnLootContainer::openTypeAnim);
        f.Field("spawnForceRangeZ", &SpawnLootContainer::spawnForceRangeZ);
        f.Field("spawnForceRangeXY", &SpawnLootContainer::spawnForceRangeXY);
        f.Field("lootSpawnPoint", &SpawnLootContainer::lootSpawnPoint);
        f.Field("openPoint", &SpawnLootContainer::openPoint);
        f.Field("soundTypes", &SpawnLootContainer::soundTypes);
        f.Field("isHacked", &SpawnLootContainer::isHacked);
    }

    // ---- producer ----
    /// Spawns ⌈canGive⌉ loot objects of the item's type, claimed by `collector` (none for
    /// a spill).
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;

protected:
    /// Gives at once, as much as asked (the rest when that would reach the maximum), spawns
    /// it as loot and empties the container when nothing is left (heaps and trees).
    void GiveAtOnce(ResourceType type, float needCount, const ResourceCallback& callback, AbstractResourceCollector* collector);
    /// Every output's produceCount taken at once with no survivor: the loot lies unclaimed.
    void Spill();
    /// The navigation mesh helper on the container, when there is one.
    void UpdateNavigation(bool collectNewColliders);
};

}  // namespace ash
