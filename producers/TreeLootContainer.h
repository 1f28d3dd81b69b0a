#pragma once
/// A tree: survivors fell it (the standing tree gives way to the felled one) and it spills
/// its wood as loot at once. An emptied tree stays where it lies.

#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/SpawnLootContainer.h"

namespace ash {

class TreeLootContainer : public SpawnLootContainer, public IRemovablePathBlock {
    ASH_COMPONENT(TreeLootContainer)
public:
    TreeLootContainer();
    TreeLootContainer(const TreeLootContainer& o)
        : SpawnLootContainer(o), IRemovablePathBlock(o), hideGameObject(o.hideGameObject), showGameObject(o.showGameObject) {}

    Ref<GameObject> hideGameObject;  ///< shown while closed (the standing tree)
    Ref<GameObject> showGameObject;  ///< shown once opened (the felled tree)

    template <class F>
    static void Describe(F& f) {
        SpawnLootContainer::Describe(f);
        f.Field("hideGameObject", &TreeLootContainer::hideGameObject);
        f.Field("showGameObject", &TreeLootContainer::showGameObject);
    }

    /// First frame: as every spawning container; the open point defaults to its own node.
    void Start() override;

    /// Gives at once, as much as asked (never beyond what is left), spawned as loot.
    void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                     AbstractResourceCollector* collector) override;
    /// Off, redrawn, the container above it (if any) switched off; it is not hidden.
    void ResourceIsEmpty() override;

    /// isHacked, the outline, and the standing or felled tree.
    void SetHackedState(bool hacked) override;
    void SetEnableState(bool enable, ILootContainer* childContainer) override {}

    PathBlockType GetPathBlockType() override { return PathBlockType::destroyablePathBlock; }

protected:
    void OnOpened() override;
};

}  // namespace ash
