#pragma once
/// The storage of unique resources: like the ordinary storage, but its props are matched
/// to the types by name (a prop whose name contains "trainWheel" shows one wheel), and a
/// level change redraws every kept type.

#include <vector>

#include "craft/AbstractStorage.h"

namespace ash {

class UniqueResourceStorage : public AbstractStorage {
    ASH_COMPONENT(UniqueResourceStorage)
public:
    Ref<GameObject> storageItemsFolder;              ///< the prop set shown now
    std::vector<Ref<GameObject>> resourceFoldersList;  ///< one prop set per level (index = level − 1)

    template <class F>
    static void Describe(F& f) {
        AbstractStorage::Describe(f);
        f.Field("storageItemsFolder", &UniqueResourceStorage::storageItemsFolder);
        f.Field("resourceFoldersList", &UniqueResourceStorage::resourceFoldersList);
    }

    void Start() override;
    void OnDestroy() override;

    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    void ImproveLevelWithResource(ResourceType resourceType) override {}
    void OnReceiveResourceProcedure(ResourceType resourceType, float count) override;
    /// As the ordinary storage, but every kept type is redrawn, golden or not.
    void OnAssemblingCompleteProcedure() override;
    /// Among the props named after the type, the first ⌊stock⌋ are shown.
    void UpdateVisualStorageResourceCount(ResourceType type) override;

private:
    /// OnResourceCountChanged subscriber: redraws the type.
    void RedrawOnCountChanged(ResourceType type, float count) { UpdateVisualStorageResourceCount(type); }
};

}  // namespace ash
