#pragma once
/// A rubble heap: once opened it spills all it holds as loot at once, and when empty it
/// hides itself two frames later (and tells the container it lies in, if any, that it is
/// off).

#include "producers/SpillLootContainer.h"

namespace ash {

class HeapLootContainer : public SpillLootContainer {
    ASH_COMPONENT(HeapLootContainer)
public:
    template <class F>
    static void Describe(F& f) {
        SpawnLootContainer::Describe(f);
    }

    /// Off, redrawn, the container above it (if any) switched off, hidden two frames later.
    void ResourceIsEmpty() override;

    PathBlockType GetPathBlockType() override { return PathBlockType::removeablePathBlock; }

private:
    Routine HideAfter(float seconds);
};

}  // namespace ash
