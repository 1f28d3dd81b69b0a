#pragma once
/// A precondition for building level forCraftLevel (the item's level + 1): the craft
/// item of type needResource must have a level >= needResourceLevel.

#include "core/vocabulary/EnumParse.h"

namespace ash {

class NeedOtherResource {
public:
    int forCraftLevel = 0;
    ResourceType needResource = ResourceType::none;
    int needResourceLevel = 0;

    template <class F>
    static void Describe(F& f) {
        f.Field("forCraftLevel", &NeedOtherResource::forCraftLevel);
        f.Field("needResource", &NeedOtherResource::needResource);
        f.Field("needResourceLevel", &NeedOtherResource::needResourceLevel);
    }
    bool operator==(const NeedOtherResource&) const = default;
};

}  // namespace ash
