#pragma once
/// The storage filler: the scheduler's fallback job finder. When no order wants a
/// survivor, it looks for a resource type that some available producer offers and whose
/// storage still has unbooked room, books a backpack load of it at that storage and sends
/// the survivor to fetch it. The survivor picks its own producer; the pair list only
/// decides which type is worth fetching.

#include "core/vocabulary/ICollectSomething.h"
#include "platform/scene/Ref.h"

namespace ash {

class Main;
class ResourceManager;

class StorageResourceCollecting : public ICollectSomething {
public:
    Ref<Main> main;                       ///< copied from the scheduler on each call
    Ref<ResourceManager> resourceManager; ///< copied from the scheduler on each call

    /// Sorts the scheduler's pair list when needed, then takes the first pair (storages
    /// acting as producers skipped) whose type has free, unbooked room; books
    /// min(room, backpack capacity) there and starts the survivor on it.
    /// @return the free room found (not the amount booked); 0 when nothing was found
    float CheckSomethingToCollect(ResourceManager* resourceManager, AbstractResourceCollector* collector) override;
};

}  // namespace ash
