#include "tests/support/GameWorld.h"

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "economy/ResourceManager.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/scene/Scene.h"
#include "producers/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash::test {

Managers AddManagers(Scene& scene, TutorialMaker makeTutorial) {
    GameObject* root = scene.CreateObject("Managers");
    auto child = [&](const char* name) { return scene.CreateObject(name, root->transform()); };
    Managers m;
    m.scheduler = child("ResourceManager")->AddComponent<ResourceManager>();
    m.ui = child("UI")->AddComponent<UI>();
    GameObject* tutorial = child("Tutorial");
    m.tutorial = makeTutorial ? makeTutorial(*tutorial) : tutorial->AddComponent<Tutorial>();
    m.transports = child("ExpeditionTransportManager")->AddComponent<ExpeditionTransportManager>();
    m.maxSdk = child("MaxSDKHandler")->AddComponent<MaxSDKHandler>();
    m.ads = child("AdsHandler")->AddComponent<AdsHandler>();
    m.logger = child("Logger")->AddComponent<Logger>();
    m.sharedObjects = child("SharedObjects")->AddComponent<SharedObjects>();
    m.handler = child("ClickablesContainersHandler")->AddComponent<ClickablesContainersHandler>();
    m.expeditions = child("ExpeditionHandler")->AddComponent<ExpeditionHandler>();
    m.sound = child("SoundMusic")->AddComponent<SoundMusic>();
    return m;
}

GameContext AddGameContext(Scene& scene, const Vector3& lobbyAt) {
    GameContext c;
    c.main = scene.CreateObject("Main")->AddComponent<Main>();
    c.craftFolder = scene.CreateObject("Craft");
    c.lobby = scene.CreateObject("Lobby");
    c.lobby->transform()->SetPosition(lobbyAt);
    c.survivorsFolder = scene.CreateObject("Survivors");
    c.main->craftFolder = c.craftFolder->transform();
    c.main->lobbyPoint = c.lobby->transform();
    c.main->collectorsFolder = c.survivorsFolder->transform();
    return c;
}

}  // namespace ash::test
