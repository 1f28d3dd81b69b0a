#pragma once
/// A tree: survivors fell it (the standing tree gives way to the felled one) and it spills
/// its wood as loot at once. An emptied tree stays where it lies.

#include "producers/SpillLootContainer.h"

namespace ash {

class TreeLootContainer : public SpillLootContainer {
    ASH_COMPONENT(TreeLootContainer)
public:
    TreeLootContainer();
    TreeLootContainer(const TreeLootContainer& o)
        : SpillLootContainer(o), hideGameObject(o.hideGameObject), showGameObject(o.showGameObject) {}

    Ref<GameObject> hideGameObject;  ///< shown while closed (the standing tree)
    Ref<GameObject> showGameObject;  ///< shown once opened (the felled tree)

    template <class F>
    static void Describe(F& f) {
        SpawnLootContainer::Describe(f);
        f.Field("hideGameObject", &TreeLootContainer::hideGameObject);
        f.Field("showGameObject", &TreeLootContainer::showGameObject);
    }

    /// isHacked, the outline, and the standing or felled tree.
    void SetHackedState(bool hacked) override;

    PathBlockType GetPathBlockType() override { return PathBlockType::destroyablePathBlock; }
};

}  // namespace ash
