/*
 * Each class is passed to the registry as a template argument, so another kind of economy asset
 * needs its own line and include here.
 */
#include "economy/RegisterComponents.h"

#include "economy/CollectorSO.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterEconomyComponents(ComponentRegistry& reg) {
    reg.RegisterAsset<RequiredResourcesSO>();
    reg.RegisterAsset<StorageSO>();
    reg.RegisterAsset<ResourceProducerSO>();
    reg.RegisterAsset<CollectorSO>();
}

}  // namespace ash
