// The survivors' district scene file: it loads, starts without survivors, gets its first
// one at the lobby, and with its script a second one arrives and the workbench is built.
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include <fstream>
#include <sstream>

#include "content/Play.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "craft/StuffStorage.h"
#include "platform/animation/Animator.h"
#include "survivors/HumanCollector.h"

namespace ash {
namespace {

const std::filesystem::path kDir = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "survivors";

TEST(DistrictSceneTest, TheScriptedOrderBuildsTheWorkbench) {
    RegisterAll();
    RunOptions o;
    o.scene = kDir / "district.scene.json";
    o.script = kDir / "district.script.json";
    o.seconds = 120;
    o.seed = 5;
    o.quiet = true;
    o.dataDir = test::FreshDataDir("survivors-district");
    Runner runner(o);
    runner.Load();
    Engine& e = runner.engine();
    ItemImprovement* bench = nullptr;
    for (ItemImprovement* i : e.scene().FindObjectsOfType<ItemImprovement>())
        if (i->id == "workbench") bench = i;
    ASSERT_NE(bench, nullptr);
    runner.Run([&](Engine& en) { return en.time() > 0.5; });
    Main* main = Main::shared(e);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->resourceCollectorsList.size(), 1u);  // the first survivor of a new game
    runner.Run([&](Engine&) { return bench->level >= 1; });
    EXPECT_EQ(bench->level, 1);
    EXPECT_EQ(main->resourceCollectorsList.size(), 2u);
    // the survivors worked with their clips: the chop and pick-up events did the taking
    int chops = 0, pickUps = 0;
    for (const auto& c : main->resourceCollectorsList) {
        auto* a = c->GetComponent<Animator>();
        ASSERT_NE(a, nullptr);
        chops += a->EventCount("ShowWoodChopVFX");
        pickUps += a->EventCount("ShowPickUpVFX");
    }
    EXPECT_GE(chops, 8);    // 8 building material, one unit per event
    EXPECT_GE(pickUps, 3);  // 3 parts
    EXPECT_LT(e.time(), 90.0);
}

// The district with its storages as the only sources: their stock dispensers are left at
// the default animation (none, as the demo's are), the heaps and the crate are put away.
// The survivors take from the stock at once, without a work clip, and the workbench is built.
TEST(DistrictSceneTest, TheWorkbenchIsBuiltFromTheStoragesStock) {
    RegisterAll();
    const std::filesystem::path script = std::filesystem::path(ASHGROVE_BINARY_DIR) / "district-storage-play.json";
    std::ofstream(script) << R"({"goals": [{"item": "workbench", "level": 1}], "actions": [
        {"at": 0.1, "action": "deactivate", "object": "RubbleNorth"},
        {"at": 0.1, "action": "deactivate", "object": "RubbleEast"},
        {"at": 0.1, "action": "deactivate", "object": "Crate"},
        {"at": 0.1, "action": "set", "object": "Craft/MaterialsStorage", "component": "StorageResourceProducer",
         "field": "animationType", "value": "none"},
        {"at": 0.1, "action": "set", "object": "Craft/PartsStorage", "component": "StorageResourceProducer",
         "field": "animationType", "value": "none"},
        {"at": 0.1, "action": "receive", "object": "Craft/MaterialsStorage", "resource": "buildingMaterial", "count": 10},
        {"at": 0.1, "action": "receive", "object": "Craft/PartsStorage", "resource": "parts", "count": 5},
        {"at": 1.0, "action": "spawnSurvivor"},
        {"at": 2.0, "action": "craft", "id": "workbench"}]})";
    RunOptions o;
    o.scene = kDir / "district.scene.json";
    o.script = script;
    o.seconds = 120;
    o.seed = 5;
    o.quiet = true;
    o.dataDir = std::filesystem::path(ASHGROVE_BINARY_DIR) / "survivors-district-storage-data";
    std::filesystem::remove_all(o.dataDir);
    Runner runner(o);
    runner.Load();
    std::ostringstream out;
    const PlayResult result = Play(runner, LoadPlayGoals(script), out);
    ASSERT_TRUE(result.goalsReached) << out.str();
    Engine& e = runner.engine();
    // the price came out of the stock: 8 of 10 building material, 3 of 5 parts
    StuffStorage* materials = e.scene().FindByPath("Craft/MaterialsStorage")->GetComponent<StuffStorage>();
    StuffStorage* parts = e.scene().FindByPath("Craft/PartsStorage")->GetComponent<StuffStorage>();
    EXPECT_FLOAT_EQ(materials->GetStorageFillingSpace(ResourceType::buildingMaterial), 2);
    EXPECT_FLOAT_EQ(parts->GetStorageFillingSpace(ResourceType::parts), 2);
    for (const auto& c : Main::shared(e)->resourceCollectorsList)
        EXPECT_EQ(c->GetComponent<Animator>()->EventCount("ShowPickUpVFX"), 0);
    EXPECT_LT(result.simulatedSeconds, 60.0);
}

TEST(DistrictSceneTest, TheAnimatorControllerFileHasEveryWorkClip) {
    RegisterAll();
    Engine engine;
    engine.log().SetEcho(false);
    LoadScene(engine, kDir / "district.scene.json");
    auto c = engine.scene().FindAsset<AnimatorController>("SurvivorController");
    ASSERT_TRUE(c);
    for (const char* clip : {"PickUp", "Looting", "CrowbarWorking", "ShovelWorking", "PicklockWorking", "CanisterWorking",
                             "Chop", "BatKick", "Run", "Crafting"}) {
        EXPECT_NE(c->FindState(clip), nullptr) << clip;
        bool reachable = false;
        for (const auto& t : c->transitions) reachable |= t.to == clip;
        EXPECT_TRUE(reachable) << clip;
    }
}

}  // namespace
}  // namespace ash
