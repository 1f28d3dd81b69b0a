#pragma once
/// A rubble heap: once opened it spills all it holds as loot at once, and when empty it
/// hides itself two frames later (and tells the container it lies in, if any, that it is
/// off).

#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/SpawnLootContainer.h"

namespace ash {

class HeapLootContainer : public SpawnLootContainer, public IRemovablePathBlock {
    ASH_COMPONENT(HeapLootContainer)
public:
    template <class F>
    static void Describe(F& f) {
        SpawnLootContainer::Describe(f);
    }

    /// First frame: as every spawning container; the open point defaults to its own node.
    void Start() override;

    /// Gives at once, as much as asked (never beyond what is left), spawned as loot.
    void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                     AbstractResourceCollector* collector) override;
    /// Off, redrawn, the container above it (if any) switched off, hidden two frames later.
    void ResourceIsEmpty() override;

    /// isHacked and the outline.
    void SetHackedState(bool hacked) override;
    /// Nothing: a heap's availability follows its opening.
    void SetEnableState(bool enable, ILootContainer* childContainer) override {}

    PathBlockType GetPathBlockType() override { return PathBlockType::removeablePathBlock; }

protected:
    void OnOpened() override;

private:
    Routine HideAfter(float seconds);
};

}  // namespace ash
