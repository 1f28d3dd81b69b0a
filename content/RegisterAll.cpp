/*
 * Fills the component and action registries by calling each subsystem's registration function,
 * once per process. Component functions take the ComponentRegistry and action functions the
 * ActionRegistry, so a subsystem with both has at least two calls here.
 */
#include "ads/RegisterComponents.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "core/RegisterComponents.h"
#include "craft/RegisterComponents.h"
#include "economy/RegisterComponents.h"
#include "navigation/RegisterComponents.h"
#include "expeditions/RegisterComponents.h"
#include "platform/animation/Registration.h"
#include "platform/audio/Registration.h"
#include "platform/camera/Registration.h"
#include "platform/navigation/Registration.h"
#include "platform/outline/Registration.h"
#include "platform/physics/Registration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Registration.h"
#include "producers/RegisterComponents.h"
#include "sound/RegisterComponents.h"
#include "survivors/RegisterComponents.h"
#include "tutorial/RegisterComponents.h"
#include "ui/RegisterComponents.h"

namespace ash {

// The action functions are declared here by hand, while the component functions come from the
// included headers. A name or parameter that differs from the definition therefore shows up only
// when linking.
void RegisterGenericActions(ActionRegistry& r);
void RegisterInputActions(ActionRegistry& r);
void RegisterNavigationActions(ActionRegistry& r);
void RegisterCraftActions(ActionRegistry& r);
void RegisterCoreActions(ActionRegistry& r);
void RegisterSchedulerActions(ActionRegistry& r);
void RegisterSpecialCraftActions(ActionRegistry& r);
void RegisterUiActions(ActionRegistry& r);
void RegisterTutorialActions(ActionRegistry& r);
void RegisterPathBlockActions(ActionRegistry& r);
void RegisterExpeditionActions(ActionRegistry& r);
void RegisterAdsActions(ActionRegistry& r);
void RegisterAppActions(ActionRegistry& r);
void RegisterWidgetActions(ActionRegistry& r);
void RegisterAdsOfferActions(ActionRegistry& r);

// A new subsystem needs its header or declaration above as well as a call in this body; without
// the call, its registration function is not run from here.
void RegisterAll() {
    // The flag outlives the call, so later calls do nothing. It is set before the work starts, so
    // that a call made from inside a registration function would also return at once instead of
    // registering everything again.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& reg = ComponentRegistry::Global();
    ActionRegistry& act = ActionRegistry::Global();
    // the engine seams' components
    RegisterPhysicsComponents(reg);
    RegisterNavigationComponents(reg);
    RegisterCameraComponents(reg);
    RegisterAnimationComponents(reg);
    RegisterAudioComponents(reg);
    // These two belong to the engine group but add script actions, so they take the other
    // registry.
    RegisterInputActions(act);
    RegisterNavigationActions(act);
    // every subsystem adds its components, assets and script actions here
    RegisterGenericActions(act);
    RegisterCraftActions(act);
    RegisterCoreActions(act);
    RegisterAppActions(act);
    RegisterCoreComponents(reg);
    RegisterEconomyComponents(reg);
    RegisterSurvivorComponents(reg);
    RegisterCraftComponents(reg);
    RegisterProducersComponents(reg);
    // Not a repeat of RegisterNavigationComponents above: the two are separate functions and both
    // are called.
    RegisterNavigationGameComponents(reg);
    RegisterSchedulerActions(act);
    RegisterSpecialCraftActions(act);
    RegisterOutlineComponents(reg);
    // The widget components and the UI components below likewise have a function each.
    RegisterUiWidgetComponents(reg);
    RegisterUiComponents(reg);
    RegisterUiActions(act);
    RegisterTutorialComponents(reg);
    RegisterTutorialActions(act);
    RegisterPathBlockActions(act);
    RegisterExpeditionComponents(reg);
    RegisterExpeditionActions(act);
    RegisterSoundComponents(reg);
    RegisterAdsComponents(reg);
    RegisterAdsActions(act);
    RegisterWidgetActions(act);
    RegisterAdsOfferActions(act);
}

}  // namespace ash
