#pragma once
/// The default price hook: prices pass unchanged.

#include "core/vocabulary/ICountRecalculator.h"

namespace ash {

class PriceRecalculator : public ICountRecalculator {
public:
    float Recalculate(ResourceType type, float baseCount, ItemImprovement* item) override { return baseCount; }
};

}  // namespace ash
