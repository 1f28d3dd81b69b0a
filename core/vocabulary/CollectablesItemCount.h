#pragma once
/// An amount of one resource type: the element of collected lists, required lists,
/// backpack lists and storage contents. Saved as is.

#include "core/vocabulary/Enums.h"
#include "core/vocabulary/EnumParse.h"

namespace ash {

class CollectablesItemCount {
public:
    ResourceType resourceType = ResourceType::none;
    float count = 0.0f;  ///< units of the resource

    CollectablesItemCount() = default;
    CollectablesItemCount(ResourceType type, float amount) : resourceType(type), count(amount) {}

    bool operator==(const CollectablesItemCount&) const = default;

    /// Designer files write {"resourceType": "food", "count": 5}.
    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &CollectablesItemCount::resourceType);
        f.Field("count", &CollectablesItemCount::count);
    }
};

}  // namespace ash
