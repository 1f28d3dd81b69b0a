#include "producers/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "producers/StorageResourceProducer.h"

namespace ash {

void RegisterProducersComponents(ComponentRegistry& reg) {
    reg.Register<StorageResourceProducer>();
}

}  // namespace ash
