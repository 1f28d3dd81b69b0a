#include "producers/TreeLootContainer.h"

namespace ash {

TreeLootContainer::TreeLootContainer() {
    openTypeAnim = CollectAnimationType::Chop;
    spawnForceRangeZ = {80.0f, 100.0f};
    spawnForceRangeXY = {-100.0f, 100.0f};
}

void TreeLootContainer::SetHackedState(bool hacked) {
    ProducerLootContainer::SetHackedState(hacked);
    if (GameObject* standing = hideGameObject.get()) standing->SetActive(!hacked);
    if (GameObject* felled = showGameObject.get()) felled->SetActive(hacked);
}

}  // namespace ash
