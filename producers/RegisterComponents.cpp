#include "producers/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "producers/CreatableResource.h"
#include "producers/KPPResourceProducer.h"
#include "producers/LootDestroyResource.h"
#include "producers/NotRecoveryDestroyResource.h"
#include "producers/NotRecoveryHideResource.h"
#include "producers/RecoverableResourceProducer.h"
#include "producers/StorageResourceProducer.h"

namespace ash {

void RegisterProducersComponents(ComponentRegistry& reg) {
    reg.Register<StorageResourceProducer>();
    reg.Register<RecoverableResourceProducer>();
    reg.Register<KPPResourceProducer>();
    reg.Register<NotRecoveryDestroyResource>();
    reg.Register<NotRecoveryHideResource>();
    reg.Register<LootDestroyResource>();
    reg.Register<CreatableResource>();
}

}  // namespace ash
