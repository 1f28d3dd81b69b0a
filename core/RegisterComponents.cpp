/*
 * Tells the engine's component registry which core behaviours exist, one type per Register call.
 * The types are passed as template arguments, so their full definitions are included here, while
 * the header only forward-declares ComponentRegistry and stays cheap to include.
 */
#include "core/RegisterComponents.h"

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/IDHelper.h"
#include "economy/ResourceManager.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "persistence/SavingManager.h"
#include "core/SceneLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash {

void RegisterCoreComponents(ComponentRegistry& reg) {
    reg.Register<Main>();
    reg.Register<SharedObjects>();
    reg.Register<Logger>();
    reg.Register<IDHelper>();
    reg.Register<IDManager>();
    reg.Register<ResourceManager>();
    reg.Register<UI>();
    reg.Register<Tutorial>();
    reg.Register<ExpeditionTransportManager>();
    reg.Register<MaxSDKHandler>();
    reg.Register<AdsHandler>();
    reg.Register<ClickablesContainersHandler>();
    reg.Register<ExpeditionHandler>();
    reg.Register<SoundMusic>();
    reg.Register<SavingManager>();
    // SceneLoader derives straight from Behaviour rather than SharedManager, so it is registered
    // as a type here but has no shared() accessor.
    reg.Register<SceneLoader>();
}

}  // namespace ash
