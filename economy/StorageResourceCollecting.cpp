/*
 * Gives an idle survivor a storage-filling job in one pass: find the first producible type with
 * room, size the load, book it at the storage, then start the trip. Every check that can return 0
 * comes before the booking, so a refused survivor leaves no booking behind.
 */
#include "economy/StorageResourceCollecting.h"

#include <algorithm>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "economy/ResourceManager.h"
#include "platform/log/DebugLog.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/StorageResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

float StorageResourceCollecting::CheckSomethingToCollect(ResourceManager* rm, AbstractResourceCollector* collector) {
    if (!rm || !collector) return 0.0f;
    resourceManager = Ref<ResourceManager>(rm);
    // The scheduler's own reference is preferred; the shared lookup serves only when that is
    // empty.
    main = rm->main ? rm->main : Ref<Main>(Main::shared(*rm));
    Main* m = main.get();
    if (!m) {
        Debug::LogError("CheckSomethingToCollect: no game context in the scene");
        return 0.0f;
    }

    // The loop below stops at the first match, so the list's order decides which type is fetched.
    if (!rm->isResourceListSorted) rm->SortResourceList();

    ResourceType found = ResourceType::unknown;
    float freeSpace = 0.0f;
    for (const auto& [type, producerRef] : rm->activeResourceProducersList) {
        AbstractResourceProducer* producer = producerRef.get();
        // a producer destroyed since the last sort offers nothing; a storage handing out
        // its stock never fills another storage
        if (!producer || dynamic_cast<StorageResourceProducer*>(producer)) continue;
        const float room = rm->CheckStorageFreeSpaceWithResource(type);
        if (room > 0.0f) {
            found = type;
            freeSpace = room;
            break;
        }
    }
    // The starting value doubles as the "no pair had room" mark.
    if (found == ResourceType::unknown) return 0.0f;

    const std::optional<float> capacity = collector->GetBackPackCapacity(found);
    if (!capacity) return 0.0f;  // logged by the capacity query; the survivor stays without a job
    // With room for 30 and a backpack holding 10, 10 is booked while the method still returns 30.
    const float amount = std::min(freeSpace, *capacity);
    if (amount <= 0.0f) {
        Debug::LogError("CheckSomethingToCollect: the backpack holds no " + std::string(ToString(found)));
        return 0.0f;
    }
    AbstractStorage* storage = m->GetStorageWithThisResource(found);
    storage->AddInProcessCollectingResourceCount(found, amount);
    collector->AddNewItemToCollectingList(rm->RecalculateNeedCountForResource(found, amount));
    rm->SetManagerParams(nullptr, collector, CollectorActionType::collect, false);
    // SetManagerParams is not given the storage, so it is filled in here, before
    // CollectCollectables starts the job.
    collector->managerParams->storage = Ref<AbstractStorage>(storage);
    collector->CollectCollectables();
    return freeSpace;
}

}  // namespace ash
