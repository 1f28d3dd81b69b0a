/*
 * Registers six survivor component types with the registry passed in, one templated call for each;
 * a further survivor component that scene files are to use needs its own call here.
 */
#include "survivors/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "survivors/FirstStartSurvivorSpawner.h"
#include "survivors/HumanCollector.h"
#include "survivors/LeftRightStick.h"
#include "survivors/MainPersonHandler.h"
#include "survivors/ThirdPersonCamera.h"
#include "survivors/Zombie.h"

namespace ash {

void RegisterSurvivorComponents(ComponentRegistry& reg) {
    reg.Register<HumanCollector>();
    reg.Register<FirstStartSurvivorSpawner>();
    reg.Register<LeftRightStick>();
    reg.Register<MainPersonHandler>();
    reg.Register<ThirdPersonCamera>();
    reg.Register<Zombie>();
}

}  // namespace ash
