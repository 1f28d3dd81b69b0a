#pragma once
/// A storage whose filling is the remaining loot of the container on its own object, once
/// that container has been opened.

#include "core/vocabulary/ILootContainer.h"
#include "craft/AbstractStorage.h"

namespace ash {

class ContainerStorage : public AbstractStorage {
    ASH_COMPONENT(ContainerStorage)
public:
    /// The container on the same object; found at the first frame.
    Ref<ILootContainer> lootContainer;

    void Start() override;

    bool CanIImproveLevel(Object* obj) override { return false; }
    void ImproveLevelWithResource(ResourceType resourceType) override {}
    /// The container's remaining loot of the type once it is opened; 0 before.
    float GetStorageFillingSpace(ResourceType type) const override;
};

}  // namespace ash
