/*
 * Turns what a container gives into loot objects and keeps the count of what is left. Spill asks
 * for every output through the virtual GetResource, which spilling subclasses route to GiveAtOnce.
 * That books the amount, spawns it through GetResourceProcedure and, once no output remains,
 * switches the container off through ResourceIsEmpty.
 */
#include "producers/SpawnLootContainer.h"

#include <algorithm>

#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "core/vocabulary/INavMeshGeometry.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/LootSpawner.h"
#include "survivors/HumanCollector.h"

namespace ash {

SpawnLootContainer::SpawnLootContainer(const SpawnLootContainer& o)
    : ProducerLootContainer(o),
      ISmallLootContainer(o),
      spawnForceRangeZ(o.spawnForceRangeZ),
      spawnForceRangeXY(o.spawnForceRangeXY),
      lootSpawnPoint(o.lootSpawnPoint) {}

// ---- opening ----

void SpawnLootContainer::Spill() {
    if (!SOData) return;
    // Taking stock can empty the container and run subclass code, so the loop uses its own copy of
    // the list.
    const std::vector<ProduceResource> items = SOData->itemsList;
    for (const ProduceResource& item : items) GetResource(item.produceResourceType, item.produceCount, nullptr, nullptr);
}

void SpawnLootContainer::UpdateNavigation(bool collectNewColliders) {
    if (auto* nav = GetComponent<INavMeshGeometry>()) nav->UpdateGeometry(collectNewColliders);
}

// ---- taking ----

void SpawnLootContainer::GiveAtOnce(ResourceType type, float needCount, const ResourceCallback& callback,
                                    AbstractResourceCollector* collector) {
    const std::optional<ProduceResource> item = GetCurrentItem(type);
    if (!item) {
        Debug::LogError(gameObject()->name() + " does not give " + std::string(ToString(type)));
        return;
    }
    float& given = resourceGiven[type];
    float canGive = std::max(0.0f, needCount);
    // A request that reaches the maximum is cut to the rest: with a maximum of 10, 7 given and 5
    // asked, 10 - 12 is below zero, so 3 are given. A negative request has already become 0.
    if (item->maxProduceCount - (given + canGive) <= 0.0f) canGive = std::max(0.0f, item->maxProduceCount - given);
    // Booked before spawning, so the spawn step and the check for leftovers both see the new
    // total.
    given += canGive;
    const float remaining = item->maxProduceCount - given;
    // Only the spent type leaves the scheduler's list; other outputs of this container stay on
    // offer.
    if (remaining <= 0.0f)
        if (ResourceManager* rm = opening::Scheduler(*this)) rm->RemoveResourceProducerFromList(type, this);

    GetResourceProcedure(*item, canGive, collector);

    // The container is empty only when every output is used up, so during a spill of two full
    // outputs the first take leaves it enabled and the second switches it off.
    bool anyLeft = false;
    for (const ProduceResource& entry : SOData->itemsList)
        if (GetRemainResourceCount(entry.produceResourceType) > 0.0f) anyLeft = true;
    if (!anyLeft) {
        isEnable = false;
        ResourceIsEmpty();
    }
    // Called last, so the callback finds the container already switched off if this take emptied
    // it.
    if (callback) callback(canGive, remaining);
}

void SpawnLootContainer::GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) {
    LootSpill spill;
    spill.spawnPoint = lootSpawnPoint.get();
    spill.forceRangeZ = spawnForceRangeZ;
    spill.forceRangeXY = spawnForceRangeXY;
    SpawnLoot(*this, spill, item.produceResourceType, canGive, collector);
}

}  // namespace ash
