#pragma once
/// Producers whose content is data rather than scene setup, and path blocks that can be
/// removed.

#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/Enums.h"

namespace ash {

class IResourceProducerExtention {
public:
    virtual ~IResourceProducerExtention() = default;
    /// 1.
    virtual void SetResourceList(const std::vector<CollectablesItemCount>& list) = 0;
    /// 2.
    virtual std::vector<CollectablesItemCount> GetResourceList() = 0;
    /// 3.
    virtual ResourceProducerType GetProducerType() = 0;
};

class IRemovablePathBlock {
public:
    virtual ~IRemovablePathBlock() = default;
    /// 1.
    virtual PathBlockType GetPathBlockType() = 0;
};

}  // namespace ash
