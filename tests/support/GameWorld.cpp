/*
 * Supplies the objects a game scene needs around a test, either live in a Scene or as JSON text
 * for a scene file. AddGameContext makes Main and links it to its folders, while AddManagers hangs
 * the managers under one root and returns typed pointers to them. GameContextObjectsJson writes
 * the same managers from its own list of type names, so a new manager has to be added in both
 * places. GiveIcons is a separate step that a test calls on its shared objects.
 */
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
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash::test {

namespace {
// the eleven managers beside Main, in the order the scenes list them
const char* const kManagerTypes[] = {"ResourceManager", "UI", "Tutorial", "ExpeditionTransportManager",
                                     "MaxSDKHandler", "AdsHandler", "Logger", "SharedObjects",
                                     "ClickablesContainersHandler", "ExpeditionHandler", "SoundMusic"};
}  // namespace

Managers AddManagers(Scene& scene, TutorialMaker makeTutorial) {
    GameObject* root = scene.CreateObject("Managers");
    auto child = [&](const char* name) { return scene.CreateObject(name, root->transform()); };
    Managers m;
    m.scheduler = child("ResourceManager")->AddComponent<ResourceManager>();
    m.ui = child("UI")->AddComponent<UI>();
    GameObject* tutorial = child("Tutorial");
    // A custom maker receives the child object made for the tutorial, and whatever it returns
    // becomes the tutorial pointer handed to the test.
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

// Walks both enums from 0 to count - 1, so their values must be contiguous from zero. A type named
// "food" gets the sprite "foodIcon". Entries are appended, so a second call would double the
// lists.
void GiveIcons(SharedObjects& shared) {
    for (size_t i = 0; i < EnumTraits<ResourceType>::count; ++i) {
        CraftItemIcon icon;
        icon.resourceType = static_cast<ResourceType>(i);
        icon.sprite = std::string(EnumTraits<ResourceType>::names[i]) + "Icon";
        shared.craftItemIcons.push_back(icon);
    }
    for (size_t i = 0; i < EnumTraits<PathBlockType>::count; ++i) {
        PathBlockIcon icon;
        icon.blockType = static_cast<PathBlockType>(i);
        icon.sprite = std::string(EnumTraits<PathBlockType>::names[i]) + "Icon";
        shared.pathBlockIcons.push_back(icon);
    }
}

std::string GameContextObjectsJson(const std::vector<std::string>& except) {
    std::string children;
    for (const char* type : kManagerTypes) {
        bool left = false;
        // Names must match exactly, including case; one that matches no manager has no effect.
        for (const std::string& e : except) left = left || e == type;
        if (left) continue;
        // The comma goes before an entry and only once something has been written, so leaving out
        // the first manager does not produce a leading comma.
        if (!children.empty()) children += ", ";
        children += std::string(R"({"name": ")") + type + R"(", "components": [{"type": ")" + type + R"("}]})";
    }
    return R"({"name": "Main", "components": [{"type": "Main"}]}, {"name": "Managers", "children": [)" + children + "]}";
}

GameContext AddGameContext(Scene& scene, const Vector3& lobbyAt) {
    GameContext c;
    c.main = scene.CreateObject("Main")->AddComponent<Main>();
    c.craftFolder = scene.CreateObject("Craft");
    c.lobby = scene.CreateObject("Lobby");
    c.lobby->transform()->SetPosition(lobbyAt);
    c.survivorsFolder = scene.CreateObject("Survivors");
    // Linked while the caller's batch is still open, so Main has its folders when it comes to
    // life.
    c.main->craftFolder = c.craftFolder->transform();
    c.main->lobbyPoint = c.lobby->transform();
    c.main->collectorsFolder = c.survivorsFolder->transform();
    return c;
}

}  // namespace ash::test
