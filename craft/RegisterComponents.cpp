#include "craft/RegisterComponents.h"

#include "craft/ContainerStorage.h"
#include "craft/SimpleStorage.h"
#include "craft/StuffStorage.h"
#include "craft/TrainResourceStorage.h"
#include "craft/UniqueResourceStorage.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

void RegisterCraftComponents(ComponentRegistry& reg) {
    reg.Register<SimpleStorage>();
    reg.Register<UniqueResourceStorage>();
    reg.Register<TrainResourceStorage>();
    reg.Register<ContainerStorage>();
    reg.Register<StuffStorage>();
}

}  // namespace ash
