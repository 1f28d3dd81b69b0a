#pragma once
/// Marks a small loot container: a producer that does not hand its resources to the
/// survivor's backpack but spills them as loot to be picked up, so a survivor taking from
/// it keeps a tally of what it released instead.

namespace ash {

class ISmallLootContainer {
public:
    virtual ~ISmallLootContainer() = default;
};

}  // namespace ash
