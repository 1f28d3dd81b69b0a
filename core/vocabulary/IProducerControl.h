#pragma once
/// What a storage asks of the producer component on its own scene object: switch it on
/// once the storage is built (so survivors can take stock out), and how much of a type
/// it still holds. The producer family implements it; a storage whose object carries no
/// such component simply has nothing to switch.

#include "core/vocabulary/Enums.h"

namespace ash {

class IProducerControl {
public:
    virtual ~IProducerControl() = default;
    /// Makes the producer offer (true) or withdraw (false) its resources.
    virtual void SetEnable(bool enable) = 0;
    /// Units of `type` the producer still holds.
    virtual float GetRemainResourceCount(ResourceType type) = 0;
};

}  // namespace ash
