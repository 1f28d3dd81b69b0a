#pragma once
/// A craft item and a level (tutorial steps wait for it or branch on it).

#include "core/vocabulary/EnumParse.h"

namespace ash {

class NeedCraftItem {
public:
    ResourceType craftedItem = ResourceType::none;
    int craftedItemLevel = 0;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftedItem", &NeedCraftItem::craftedItem);
        f.Field("craftedItemLevel", &NeedCraftItem::craftedItemLevel);
    }
    bool operator==(const NeedCraftItem&) const = default;
};

}  // namespace ash
