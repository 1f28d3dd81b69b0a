/*
 * Groups a craft item's resource type with two lists of what it needs, one of plain resource
 * amounts and one of NeedOtherResource entries.
 */
#pragma once
/// What one craft item still needs, as the panels show it.

#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/NeedOtherResource.h"

namespace ash {

class CraftItemNeedResources {
public:
    std::vector<CollectablesItemCount> list;
    std::vector<NeedOtherResource> needOtherResourcesList;
    ResourceType craftItemResource = ResourceType::none;

    // The quoted names are the keys under which the fields are described, so renaming one breaks
    // data written with it.
    template <class F>
    static void Describe(F& f) {
        f.Field("list", &CraftItemNeedResources::list);
        f.Field("needOtherResourcesList", &CraftItemNeedResources::needOtherResourcesList);
        f.Field("craftItemResource", &CraftItemNeedResources::craftItemResource);
    }
};

}  // namespace ash
