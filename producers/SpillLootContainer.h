#pragma once
/// The containers that spill everything they hold once opened (rubble heaps and trees):
/// after the timer they are producers whose every take is given at once, as much as
/// asked, spawned as loot. They stand in the way of survivors until opened (path blocks
/// of their kind). When empty they are off and tell the container they lie in, if any.

#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/SpawnLootContainer.h"

namespace ash {

class SpillLootContainer : public SpawnLootContainer, public IRemovablePathBlock {
public:
    /// First frame: as every spawning container; the open point defaults to its own node.
    void Start() override;

    /// Gives at once, as much as asked (never beyond what is left), spawned as loot.
    void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                     AbstractResourceCollector* collector) override;
    /// Off, redrawn, the container above it (if any) switched off.
    void ResourceIsEmpty() override;
    /// Nothing: its availability follows its opening.
    void SetEnableState(bool enable, ILootContainer* childContainer) override {}

protected:
    /// On, opened, the survivors released a frame later, everything spilled, the
    /// walkable area refreshed.
    void OnOpened() override;
};

}  // namespace ash
