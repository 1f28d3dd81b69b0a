/*
 * Hands the concrete component types of the producer family, from storages and crop beds to loot
 * containers, to the component registry in one call. The function keeps no state and works only on
 * the registry it is given. A new concrete type needs both its header above and its own line in
 * the list.
 */
#include "producers/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "producers/CreatableResource.h"
#include "producers/HeapLootContainer.h"
#include "producers/HouseLootContainer.h"
#include "producers/KPPResourceProducer.h"
#include "producers/LootDestroyResource.h"
#include "producers/NotRecoveryDestroyResource.h"
#include "producers/NotRecoveryHideResource.h"
#include "producers/OilPump.h"
#include "producers/OutlineLootContainer.h"
#include "producers/PalleteResourceProducer.h"
#include "producers/RecoverableResourceProducer.h"
#include "producers/SectorLootContainersHelper.h"
#include "producers/SmallLootContainer.h"
#include "producers/StorageResourceProducer.h"
#include "producers/TreeLootContainer.h"

namespace ash {

// Shared bases such as SpawnLootContainer and SpillLootContainer are left out; their subclasses
// are listed instead.
void RegisterProducersComponents(ComponentRegistry& reg) {
    reg.Register<StorageResourceProducer>();
    reg.Register<RecoverableResourceProducer>();
    reg.Register<KPPResourceProducer>();
    reg.Register<NotRecoveryDestroyResource>();
    reg.Register<NotRecoveryHideResource>();
    reg.Register<LootDestroyResource>();
    reg.Register<CreatableResource>();
    reg.Register<HeapLootContainer>();
    reg.Register<SmallLootContainer>();
    reg.Register<TreeLootContainer>();
    reg.Register<HouseLootContainer>();
    reg.Register<PalleteResourceProducer>();
    reg.Register<OutlineNotSpawnResourceContainer>();
    reg.Register<OutlineNotSpawnHideResourceContainer>();
    reg.Register<OutlineNotSpawnRecoverResourceContainer>();
    reg.Register<OutlineNotSpawnShowHideRecoverResourceContainer>();
    // Not a producer itself: it derives from MainRefs and only switches the outlines of containers
    // below it.
    reg.Register<SectorLootContainersHelper>();
    reg.Register<OilPump>();
}

}  // namespace ash
