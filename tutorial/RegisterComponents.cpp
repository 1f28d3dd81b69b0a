#include "tutorial/RegisterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "tutorial/AbstractTutorialExtension.h"
#include "tutorial/CameraFollowSceneObjTutorial.h"
#include "tutorial/CameraSeeOnSceneObjTutorial.h"
#include "tutorial/DelayForFillStorageTutorial.h"
#include "tutorial/DelayForItemCraftTutorial.h"
#include "tutorial/DelayForLootContainerHackedTutorial.h"
#include "tutorial/DelayForPersIdleTutorial.h"
#include "tutorial/DelayForResourceEnableInSectorTutorial.h"
#include "tutorial/DelayForSceneObjClickTutorial.h"
#include "tutorial/DelayForSignalByTagTutorial.h"
#include "tutorial/JumpToTagIfCraftItemExistTutorial.h"
#include "tutorial/JumpToTagIfLootContainerHackedTutorial.h"

namespace ash {

void RegisterTutorialComponents(ComponentRegistry& reg) {
    reg.Register<DelayForFillStorageTutorial>();
    reg.Register<DelayForItemCraftTutorial>();
    reg.Register<DelayForLootContainerHackedTutorial>();
    reg.Register<DelayForPersIdleTutorial>();
    reg.Register<DelayForResourceEnableInSectorTutorial>();
    reg.Register<DelayForSceneObjClickTutorial>();
    reg.Register<DelayForSignalByTagTutorial>();
    reg.Register<CameraFollowSceneObjTutorial>();
    reg.Register<CameraSeeOnSceneObjTutorial>();
    reg.Register<JumpToTagIfCraftItemExistTutorial>();
    reg.Register<JumpToTagIfLootContainerHackedTutorial>();
    reg.Register<LocalizationTutorialExtension>();
}

}  // namespace ash
