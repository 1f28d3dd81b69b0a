/*
 * Draws a storage's stock as a row of props, with one prop set per level. Start picks the set for
 * the current level; after that, received resources and stock changes both lead to the same
 * redraw, which works on whatever set storageItemsFolder holds.
 */
#include "craft/SimpleStorage.h"

#include <cmath>

#include "platform/log/DebugLog.h"

namespace ash {

void SimpleStorage::Start() {
    AbstractStorage::Start();
    for (const Ref<GameObject>& folder : resourceFoldersList)
        if (GameObject* g = folder.get()) g->SetActive(false);
    if (IsEnable() && !resourceFoldersList.empty()) {
        // Level 1 gives index 0. Level 0 gives −1, which wraps to a huge size_t, so the single
        // bounds check below catches it too.
        const size_t index = static_cast<size_t>(level - 1);
        if (index < resourceFoldersList.size()) {
            storageItemsFolder = resourceFoldersList[index];
            if (GameObject* g = storageItemsFolder.get()) g->SetActive(true);
            // Only one type is drawn, because a redraw sets every child of the folder and a second
            // type would overwrite the first.
            if (!resourceTypeList.empty()) UpdateVisualStorageResourceCount(resourceTypeList.front());
        } else {
            Debug::LogError(gameObject()->name() + ": no prop set for level " + std::to_string(level));
        }
    }
    if (level > 0) EnableProducer();
    OnResourceCountChanged.Subscribe(this, &SimpleStorage::RedrawOnCountChanged);
}

void SimpleStorage::ImproveLevelWithResource(ResourceType resourceType) {
    if (level > 0) return;
    ShowConstructionSite(resourceType);
}

void SimpleStorage::OnReceiveResourceProcedure(ResourceType resourceType, float count) {
    if (IsEnable()) UpdateVisualStorageResourceCount(resourceType);
}

void SimpleStorage::OnAssemblingCompleteProcedure() {
    CompleteLevelKeepingStock(storageItemsFolder, resourceFoldersList, false);
}

void SimpleStorage::UpdateVisualStorageResourceCount(ResourceType type) {
    const float filling = GetStorageFillingSpace(type);
    GameObject* folder = storageItemsFolder.get();
    if (!CanStorageKeepThisResource(type) || !folder) return;
    // the first ⌊filling⌋ props are visible, all others hidden
    const float shown = std::floor(filling);
    // A stock of 2.7 gives shown = 2: props 0 and 1 end up visible, prop 2 and later ones hidden.
    const auto& props = folder->transform()->children();
    for (size_t i = 0; i < props.size(); ++i) {
        GameObject* prop = props[i]->gameObject();
        prop->SetActive(false);
        if (shown > static_cast<float>(i)) prop->SetActive(true);
    }
}

}  // namespace ash
