#pragma once
/// A survivor's base backpack capacity for one resource type (multiplied by the backpack
/// level + 1).

#include "core/vocabulary/EnumParse.h"

namespace ash {

class CollectorPrefs {
public:
    ResourceType resourceType = ResourceType::none;
    float capacity = 0.0f;  ///< units

    template <class F>
    static void Describe(F& f) {
        f.Field("resourceType", &CollectorPrefs::resourceType);
        f.Field("capacity", &CollectorPrefs::capacity);
    }
};

}  // namespace ash
