#include "core/MainRefs.h"

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "economy/ResourceManager.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash {

void MainRefs::Start() { SetRefs(); }

ITutorial* MainRefs::TutorialRunner() const { return tutorial ? tutorial.get() : Tutorial::shared.get(); }

void MainRefs::SetRefsInit() { SetRefs(); }

void MainRefs::SetRefs() {
    main = Main::shared;
    resourceManager = ResourceManager::shared;
    ui = UI::shared;
    tutorial = Tutorial::shared;
    expeditionTransportManager = Ref<AbstractTransportManager>(ExpeditionTransportManager::shared.get());
    maxSDKHandler = MaxSDKHandler::shared;
    adsHandler = AdsHandler::shared;
    logger = Logger::shared;
    sharedObjects = SharedObjects::shared;
    clickablesContainersHandler = ClickablesContainersHandler::shared;
    expeditionHandler = ExpeditionHandler::shared;
    soundMusic = Ref<ISoundMusic>(SoundMusic::shared.get());
}

}  // namespace ash
