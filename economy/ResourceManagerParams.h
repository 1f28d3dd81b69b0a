#pragma once
/// A survivor's current assignment.

#include <memory>

#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "platform/scene/Ref.h"

namespace ash {

class AbstractStorage;
class ItemImprovement;
class CollectResourceTask;

class ResourceManagerParams {
public:
    std::shared_ptr<IScriptableObjectData> SOData;
    Ref<AbstractStorage> storage;  ///< destination of a storage-filling job
    CollectorActionType collectorActionType = CollectorActionType::none;
    Ref<ItemImprovement> itemImprovement;
    std::shared_ptr<CollectResourceTask> collectResourceTask;  ///< none for storage filling
};

}  // namespace ash
