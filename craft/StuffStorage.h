#pragma once
/// The plain storage: the base behaviour, nothing to show, never improved by itself.

#include "craft/AbstractStorage.h"

namespace ash {

class StuffStorage : public AbstractStorage {
    ASH_COMPONENT(StuffStorage)
public:
    bool CanIImproveLevel(Object* obj) override { return false; }
    void ImproveLevelWithResource(ResourceType resourceType) override {}
};

}  // namespace ash
