#include "survivors/RegisterComponents.h"

#include "platform/animation/Registration.h"
#include "platform/scene/ComponentRegistry.h"
#include "survivors/FirstStartSurvivorSpawner.h"
#include "survivors/HumanCollector.h"

namespace ash {

void RegisterSurvivorComponents(ComponentRegistry& reg) {
    // the survivors' animators and particle effects come with them
    RegisterAnimationComponents(reg);
    reg.Register<HumanCollector>();
    reg.Register<FirstStartSurvivorSpawner>();
}

}  // namespace ash
