#include "survivors/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "survivors/FirstStartSurvivorSpawner.h"
#include "survivors/HumanCollector.h"

namespace ash {

void RegisterSurvivorComponents(ComponentRegistry& reg) {
    reg.Register<HumanCollector>();
    reg.Register<FirstStartSurvivorSpawner>();
}

}  // namespace ash
