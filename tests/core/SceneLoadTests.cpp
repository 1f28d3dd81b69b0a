/*
 * Checks that a scene written as JSON becomes live objects, managers and designer data that the
 * game code can use. Each test first registers the component types, because the text names
 * components by type, then loads the document into a new engine and reads the results back through
 * the scene and Main. The first test goes on to spawn survivors, at first through Main and then
 * through script actions, so it also covers the references that the load put into Main.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "persistence/SavingManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {
void RegisterAll();
namespace {

using namespace test;

/// The game context, a survivor and the managers read from a scene file, with the
/// designer data of data/assets.
TEST(SceneLoad, ContextAndDesignerDataFromFiles) {
    RegisterAll();
    ComponentRegistry::Global().Register<TestCollector>();
    Engine engine;
    engine.log().SetEcho(false);
    // Fields refer to other things by name: "Saving" ends up as the component on that object and
    // "Lobby" as its transform, while the "template:" prefix picks an entry of "templates" instead
    // of a scene object.
    auto doc = nlohmann::json::parse(R"({
      "assets": ["assets"],
      "settings": {"debugMode": true},
      "templates": [{"name": "Survivor", "components": [{"type": "TestCollector", "fields": {"isNeedSave": true}}]}],
      "objects": [
        {"name": "Main", "components": [{"type": "Main", "fields": {
           "collectorPrefabsList": ["template:Survivor"], "collectorsFolder": "Survivors", "priceMultiplier": 1,
           "savingManager": "Saving", "lobbyPoint": "Lobby"}}]},
        {"name": "Saving", "components": [{"type": "SavingManager"}]},
        {"name": "Survivors"}, {"name": "Lobby", "position": [1, 0, 2]},
        {"name": "First", "components": [{"type": "TestCollector"}]},
        {"name": "Managers", "components": [{"type": "ResourceManager"}, {"type": "UI"}, {"type": "Tutorial"},
          {"type": "ExpeditionTransportManager"}, {"type": "MaxSDKHandler"}, {"type": "AdsHandler"}, {"type": "Logger"},
          {"type": "SharedObjects", "fields": {"craftItemIcons": [{"resourceType": "axe", "sprite": "axe_icon"}]}},
          {"type": "ClickablesContainersHandler"}, {"type": "ExpeditionHandler"}, {"type": "SoundMusic"}]}
      ]})");
    LoadScene(engine, doc, std::string(ASHGROVE_SOURCE_DIR) + "/data/core-test.scene.json");
    Main* main = Main::shared(engine);
    ASSERT_NE(main, nullptr);
    // Main and the eleven components on Managers make up the twelve registrations the barrier
    // needs. SavingManager is not one of them, so taking any component off Managers would leave
    // the barrier unfired.
    EXPECT_TRUE(main->barrierFired());
    EXPECT_EQ(main->lobbyPoint->position(), Vector3(1, 0, 2));
    // Only First counts here. The Survivor template carries a TestCollector as well, but a
    // template is not a live collector, and nothing has been spawned yet.
    ASSERT_EQ(main->resourceCollectorsList.size(), 1u);
    auto* first = static_cast<TestCollector*>(main->resourceCollectorsList[0].get());
    first->SOData = engine.scene().FindAsset<CollectorSO>("SurvivorSO");
    ASSERT_NE(first->SOData, nullptr);
    EXPECT_EQ(first->SOData->name, "SurvivorSO");
    ASSERT_NE(engine.scene().FindAsset<RequiredResourcesSO>("AxeSO"), nullptr);
    // An exact comparison works because 1.5 has an exact binary form.
    EXPECT_EQ(engine.scene().FindAsset<RequiredResourcesSO>("AxeSO")->craftParams.coef, 1.5f);
    EXPECT_EQ(main->GetBackpackCapacity(ResourceType::food), std::optional<float>(5.0f));
    EXPECT_EQ(SharedObjects::shared(engine)->GetResourceSprite(ResourceType::axe), std::optional<Sprite>("axe_icon"));
    EXPECT_TRUE(main->savingManager->dontSave);  // debug mode from the scene settings
    // Null data and an empty tag leave the choice to the template list, which holds only Survivor.
    GameObject* spawned = main->SpawnRandomCollector({0, 0, 0}, nullptr, "");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->GetComponent<TestCollector>()->isNeedSave);
    EXPECT_EQ(spawned->transform()->parent()->gameObject()->name(), "Survivors");

    // the script action spawns at the lobby point unless told otherwise
    const ActionRegistry& actions = ActionRegistry::Global();
    // An empty string means the action ran; a refused action returns a text instead.
    EXPECT_EQ(actions.Run(nlohmann::json::parse(R"({"action": "spawnSurvivor"})"), engine), "");
    EXPECT_EQ(main->resourceCollectorsList.back()->transform()->position(), Vector3(1, 0, 2));
    EXPECT_EQ(actions.Run(nlohmann::json::parse(R"({"action": "spawnSurvivor", "position": [4, 0, 4]})"), engine), "");
    EXPECT_EQ(main->resourceCollectorsList.back()->transform()->position(), Vector3(4, 0, 4));
    // First from the scene, one direct spawn and two spawns by action make four.
    EXPECT_EQ(main->resourceCollectorsList.size(), 4u);
    // A position needs three numbers, so two are refused.
    EXPECT_NE(actions.Run(nlohmann::json::parse(R"({"action": "spawnSurvivor", "position": [4, 0]})"), engine), "");
    ExpectLogged("SpawnRandomCollector: no survivor template tagged \"Robot\"");
    EXPECT_NE(actions.Run(nlohmann::json::parse(R"({"action": "spawnSurvivor", "tag": "Robot"})"), engine), "");
    EXPECT_NE(actions.Run(nlohmann::json::parse(R"({"action": "alignCamera"})"), engine), "");
}

// Waits for the field binder to read a designer-data asset field as the asset's name: it
// now reads assets that describe their fields (all of the game's do) as inline records.
TEST(SceneLoad, AssetFieldsNameTheirAsset) {
    RegisterAll();
    ComponentRegistry::Global().Register<TestCollector>();
    Engine engine;
    engine.log().SetEcho(false);
    auto doc = nlohmann::json::parse(R"({"assets": ["assets"],
      "objects": [{"name": "First", "components": [{"type": "TestCollector", "fields": {"SOData": "SurvivorSO"}}]}]})");
    LoadScene(engine, doc, std::string(ASHGROVE_SOURCE_DIR) + "/data/core-test.scene.json");
    auto* c = engine.scene().Find("First")->GetComponent<TestCollector>();
    ASSERT_NE(c->SOData, nullptr);
    EXPECT_EQ(c->SOData, engine.scene().FindAsset<CollectorSO>("SurvivorSO"));
}

}  // namespace
}  // namespace ash
