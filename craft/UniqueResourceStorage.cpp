/*
 * Shows the stock of several resource types side by side in one prop set per level, matching props
 * to types by name. Start selects the set, and each later redraw reads its children afresh, so a
 * swapped set needs no other update here.
 */
#include "craft/UniqueResourceStorage.h"

#include "platform/log/DebugLog.h"

namespace ash {

void UniqueResourceStorage::Start() {
    AbstractStorage::Start();
    OnResourceCountChanged.Subscribe(this, &UniqueResourceStorage::RedrawOnCountChanged);
    for (const Ref<GameObject>& folder : resourceFoldersList)
        if (GameObject* g = folder.get()) g->SetActive(false);
    if (IsEnable() && !resourceFoldersList.empty()) {
        // Level 3 gives index 2; level 0 wraps to a huge value and ends in the error branch.
        const size_t index = static_cast<size_t>(level - 1);
        if (index < resourceFoldersList.size()) {
            storageItemsFolder = resourceFoldersList[index];
            if (GameObject* g = storageItemsFolder.get()) g->SetActive(true);
            // Every kept type is drawn, since each one is matched to its own props by name.
            for (ResourceType t : resourceTypeList) UpdateVisualStorageResourceCount(t);
        } else {
            Debug::LogError(gameObject()->name() + ": no prop set for level " + std::to_string(level));
        }
    }
    if (level > 0) EnableProducer();
}

void UniqueResourceStorage::OnDestroy() {
    OnResourceCountChanged.Unsubscribe(this, &UniqueResourceStorage::RedrawOnCountChanged);
    AbstractStorage::OnDestroy();
}

void UniqueResourceStorage::OnReceiveResourceProcedure(ResourceType resourceType, float count) {
    if (IsEnable()) UpdateVisualStorageResourceCount(resourceType);
}

void UniqueResourceStorage::OnAssemblingCompleteProcedure() {
    // The last argument asks for golden types to be redrawn as well; SimpleStorage passes false.
    CompleteLevelKeepingStock(storageItemsFolder, resourceFoldersList, true);
}

void UniqueResourceStorage::UpdateVisualStorageResourceCount(ResourceType type) {
    const float filling = GetStorageFillingSpace(type);
    GameObject* folder = storageItemsFolder.get();
    if (!CanStorageKeepThisResource(type) || !folder) return;
    std::vector<GameObject*> props;
    for (Transform* c : folder->transform()->children()) props.push_back(c->gameObject());
    ShowPropsByName(props, type, filling);
}

}  // namespace ash
