/*
 * Shows the stock of train parts on one flat list of props, whatever the level. Start, received
 * resources and stock changes all go through the same redraw per type.
 */
#include "craft/TrainResourceStorage.h"

namespace ash {

void TrainResourceStorage::Start() {
    AbstractStorage::Start();
    OnResourceCountChanged.Subscribe(this, &TrainResourceStorage::RedrawOnCountChanged);
    for (const Ref<GameObject>& prop : resourcesList)
        if (GameObject* g = prop.get()) g->SetActive(false);
    if (IsEnable() && !resourcesList.empty())
        for (ResourceType t : resourceTypeList) UpdateVisualStorageResourceCount(t);
    if (level > 0) EnableProducer();
}

void TrainResourceStorage::OnDestroy() {
    // Undoes the subscription made in Start, so the event keeps no handler to a destroyed storage.
    OnResourceCountChanged.Unsubscribe(this, &TrainResourceStorage::RedrawOnCountChanged);
    AbstractStorage::OnDestroy();
}

void TrainResourceStorage::OnReceiveResourceProcedure(ResourceType resourceType, float count) {
    if (IsEnable()) UpdateVisualStorageResourceCount(resourceType);
}

void TrainResourceStorage::UpdateVisualStorageResourceCount(ResourceType type) {
    const float filling = GetStorageFillingSpace(type);
    if (!CanStorageKeepThisResource(type)) return;
    std::vector<GameObject*> props;
    // Unset references are passed on as null entries, not filtered out here.
    for (const Ref<GameObject>& p : resourcesList) props.push_back(p.get());
    ShowPropsByName(props, type, filling);
}

}  // namespace ash
