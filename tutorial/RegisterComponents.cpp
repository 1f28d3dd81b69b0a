/*
 * Hands the tutorial's component classes to the registry, one Register call for each. The class is
 * passed as a template argument, which is why the header of each kind is included here. A new step
 * kind therefore needs two additions in this file: its include and its Register line.
 */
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
#include "tutorial/ShowTipTutorial.h"
#include "tutorial/ShowTipClickAnywhereTutorial.h"
#include "tutorial/ShowTipForCraftBtnTutorial.h"
#include "tutorial/ShowTipForSceneObjClickTutorial.h"
#include "tutorial/ShowTipForUpgradeBtnTutorial.h"
#include "tutorial/ShowTipPopupTutorial.h"
#include "tutorial/ShowTipUnactiveBtnTutorial.h"
#include "tutorial/ShowTipUntilSceneObjClickTutorial.h"

namespace ash {

// Works only on the registry passed in and keeps no state of its own. Each class appears once in
// the list.
void RegisterTutorialComponents(ComponentRegistry& reg) {
    // Only the modules are listed, not their data classes: a part is a plain record inside a
    // module's `dataList`, not a component.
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
    reg.Register<ShowTipTutorial>();
    reg.Register<ShowTipClickAnywhereTutorial>();
    reg.Register<ShowTipForCraftBtnTutorial>();
    reg.Register<ShowTipForSceneObjClickTutorial>();
    reg.Register<ShowTipForUpgradeBtnTutorial>();
    reg.Register<ShowTipPopupTutorial>();
    reg.Register<ShowTipUnactiveBtnTutorial>();
    reg.Register<ShowTipUntilSceneObjClickTutorial>();
    // The one entry that is not a step kind. Its base, AbstractTutorialExtension, has no
    // ASH_COMPONENT line and is not registered.
    reg.Register<LocalizationTutorialExtension>();
}

}  // namespace ash
