#pragma once
/// A hook on prices.

#include "core/vocabulary/Enums.h"

namespace ash {

class ItemImprovement;

class ICountRecalculator {
public:
    virtual ~ICountRecalculator() = default;
    /// 1. The price of `type` after the hook, from `baseCount` units (item may be none).
    virtual float Recalculate(ResourceType type, float baseCount, ItemImprovement* item) = 0;
};

}  // namespace ash
