#pragma once
/// The ordinary storage building: its stock shows as props (the first ⌊stock⌋ children of
/// the current prop set), each level has its own prop set, a level upgrade is paid out of
/// its own stock, and once built it switches on the producer component on its object so
/// survivors can take stock out.

#include <vector>

#include "craft/AbstractStorage.h"

namespace ash {

class SimpleStorage : public AbstractStorage {
    ASH_COMPONENT(SimpleStorage)
public:
    /// The prop set shown now.
    Ref<GameObject> storageItemsFolder;
    /// One prop set per level: index = level − 1.
    std::vector<Ref<GameObject>> resourceFoldersList;

    template <class F>
    static void Describe(F& f) {
        AbstractStorage::Describe(f);
        f.Field("storageItemsFolder", &SimpleStorage::storageItemsFolder);
        f.Field("resourceFoldersList", &SimpleStorage::resourceFoldersList);
    }

    /// Base set-up, then: every prop set hidden, the current level's set shown with the
    /// first kept type drawn, the producer switched on when built, and the props redrawn on
    /// every stock change from now on.
    void Start() override;

    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    /// While unbuilt: the "Level 0" look with "CraftStage" (resources arriving) or
    /// "PreCraftStage" (`none`: the order was just placed).
    void ImproveLevelWithResource(ResourceType resourceType) override;
    void OnReceiveResourceProcedure(ResourceType resourceType, float count) override;
    /// Keeps the stock, pays the finished level, swaps the prop set, redraws the
    /// non-golden kept types, switches the producer on.
    void OnAssemblingCompleteProcedure() override;
    /// Shows the first ⌊stock⌋ props of the current set, hides the others.
    void UpdateVisualStorageResourceCount(ResourceType type) override;

private:
    /// OnResourceCountChanged subscriber: redraws the type.
    void RedrawOnCountChanged(ResourceType type, float count) { UpdateVisualStorageResourceCount(type); }
};

}  // namespace ash
