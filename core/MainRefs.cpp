/*
 * Fills a behaviour's manager references by asking each manager type for the instance that belongs
 * to the behaviour's engine. Start and SetRefsInit both lead to SetRefs, so the references are
 * refreshed at the first frame and again at the barrier.
 */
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

// The fallback lookup is not stored, so this also works before SetRefs has filled the field.
ITutorial* MainRefs::TutorialRunner() const { return tutorial ? tutorial.get() : Tutorial::shared(*this); }

void MainRefs::SetRefsInit() { SetRefs(); }

// Every field is overwritten, so a later call can pick up a manager that an earlier one did not
// find.
void MainRefs::SetRefs() {
    main = Main::shared(*this);
    resourceManager = ResourceManager::shared(*this);
    ui = UI::shared(*this);
    tutorial = Tutorial::shared(*this);
    expeditionTransportManager = ExpeditionTransportManager::shared(*this);
    maxSDKHandler = MaxSDKHandler::shared(*this);
    adsHandler = AdsHandler::shared(*this);
    logger = Logger::shared(*this);
    sharedObjects = SharedObjects::shared(*this);
    clickablesContainersHandler = ClickablesContainersHandler::shared(*this);
    expeditionHandler = ExpeditionHandler::shared(*this);
    soundMusic = SoundMusic::shared(*this);
}

}  // namespace ash
