#pragma once
/// Anything that has designer data.

#include <memory>

#include "core/vocabulary/IScriptableObjectData.h"

namespace ash {

class ISODataHandler {
public:
    virtual ~ISODataHandler() = default;
    /// 1. The object's designer data asset, or none.
    virtual std::shared_ptr<IScriptableObjectData> GetSOData() = 0;
};

}  // namespace ash
