#pragma once
/// One requirement. In a craft item's list: a resource and its base amount, required for
/// levels >= fromLevel (the per-level price comes from Main::GetCraftPrice). In a
/// producer's output: the tool (collectablesItemCount.resourceType) that must exist at a
/// level >= needResourceLevel before the producer gives anything.

#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/Rect.h"

namespace ash {

class NeedResource {
public:
    /// Never missing: a new empty one (type none, count 0) at creation.
    CollectablesItemCount collectablesItemCount;
    int fromLevel = 0;
    int needResourceLevel = 0;
    Rect rect;  ///< editor layout only

    template <class F>
    static void Describe(F& f) {
        f.Field("collectablesItemCount", &NeedResource::collectablesItemCount);
        f.Field("fromLevel", &NeedResource::fromLevel);
        f.Field("needResourceLevel", &NeedResource::needResourceLevel);
        f.Field("rect", &NeedResource::rect);
    }
    bool operator==(const NeedResource&) const = default;
};

}  // namespace ash
