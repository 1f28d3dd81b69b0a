/*
 * Answers the filling from the loot left in a container instead of from the storage's own stock.
 * Start looks the container up; without one, or while it is not hacked, the filling is 0.
 */
#include "craft/ContainerStorage.h"

#include "core/vocabulary/IProducerControl.h"
#include "platform/scene/Transform.h"

namespace ash {

void ContainerStorage::Start() {
    AbstractStorage::Start();
    lootContainer = gameObject()->GetComponent<ILootContainer>();
}

float ContainerStorage::GetStorageFillingSpace(ResourceType type) const {
    ILootContainer* container = lootContainer.get();
    if (!container || !container->IsHacked()) return 0.0f;
    Transform* t = container->GetTransform();
    // The producer is sought on the container's object, or on this one when the container gives no
    // transform.
    GameObject* holder = t ? t->gameObject() : gameObject();
    IProducerControl* producer = holder ? holder->GetComponent<IProducerControl>() : nullptr;
    return producer ? producer->GetRemainResourceCount(type) : 0.0f;
}

}  // namespace ash
