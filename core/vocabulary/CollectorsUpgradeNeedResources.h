#pragma once
/// The food and the craft item required for one survivor upgrade level.

#include "core/vocabulary/EnumParse.h"

namespace ash {

class CollectorsUpgradeNeedResources {
public:
    float needFood = 0.0f;
    int level = 0;
    ResourceType needCraftResource = ResourceType::none;

    template <class F>
    static void Describe(F& f) {
        f.Field("needFood", &CollectorsUpgradeNeedResources::needFood);
        f.Field("level", &CollectorsUpgradeNeedResources::level);
        f.Field("needCraftResource", &CollectorsUpgradeNeedResources::needCraftResource);
    }
};

}  // namespace ash
