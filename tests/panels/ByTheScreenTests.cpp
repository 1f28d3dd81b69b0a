// The demo level played by the screen: a tap on a container, a tap on the panel's Open, a
// tap on the Survivors button and on a skill row's upgrade — against the same moments
// played with the script shortcuts. Both runs reach the same town.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Dump.h"
#include "content/SceneLoader.h"
#include "content/Script.h"
#include "craft/HumanCraft.h"
#include "platform/loop/Engine.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data/demo/level1.scene.json";

/// What both runs share: the crew-ready signal (the tutorial's stock-up tip holds the
/// Survivors button until 12 building materials are stored, at 6 s), parts, the food
/// storage built and 20 food in it (the price of the first speed upgrade), two survivors.
nlohmann::json BaseActions() {
    return nlohmann::json::parse(R"([
      {"at": 3.0, "action": "tutorialSignal"},
      {"at": 6.0, "action": "receive", "object": "Craft/BuildingMaterialStorage", "resource": "buildingMaterial", "count": 28},
      {"at": 0.5, "action": "receive", "object": "Craft/PartsStorage", "resource": "parts", "count": 32.5},
      {"at": 1.0, "action": "receive", "object": "Craft/FoodStorage", "resource": "buildingMaterial", "count": 8},
      {"at": 1.0, "action": "startAssembling", "object": "Craft/FoodStorage", "time": 2, "count": 1},
      {"at": 10.0, "action": "receive", "object": "Craft/FoodStorage", "resource": "food", "count": 20},
      {"at": 11.0, "action": "set", "object": "Crew/Survivor0", "component": "HumanCollector", "field": "isEnable", "value": true},
      {"at": 11.0, "action": "set", "object": "Crew/Survivor1", "component": "HumanCollector", "field": "isEnable", "value": true}
    ])");
}

struct Played {
    nlohmann::json dump;
    int tipsSeen = 0;       ///< frames with a tip on the screen
    int tipsAtEnd = 0;
    int scriptFailures = 0;
};

Played Play(const nlohmann::json& extra, double seconds) {
    Engine e;
    e.MakeCurrent();
    e.log().SetEcho(false);
    nlohmann::json doc = ReadJsonFile(kDemo);
    doc["settings"]["debugMode"] = true;
    LoadScene(e, doc, kDemo);
    nlohmann::json actions = BaseActions();
    for (const auto& a : extra) actions.push_back(a);
    Script script = Script::FromJson(nlohmann::json{{"actions", actions}}, "by-the-screen");
    Played out;
    GameObject* tips = e.scene().FindByPath("Screen/Tips");
    while (e.time() < seconds) {
        e.Step();
        script.RunDue(e, e.frameTime());
        if (tips && tips->transform()->childCount() > 0)
            for (Transform* t : tips->transform()->children()) out.tipsSeen += t->gameObject()->name() == "TipBubble(Clone)";
    }
    out.tipsAtEnd = 0;
    for (Transform* t : tips->transform()->children()) out.tipsAtEnd += t->gameObject()->name() == "TipBubble(Clone)";
    out.scriptFailures = static_cast<int>(script.failures());
    out.dump = BuildDump(e, false);
    return out;
}

TEST(ByTheScreen, TapsAndPressesReachTheTownTheShortcutsReach) {
    const Played screen = Play(nlohmann::json::parse(R"([
      {"at": 13.0, "action": "tap", "object": "World/RubbleHeap"},
      {"at": 13.3, "action": "tap", "object": "Screen/Tips/BigLootContainerPanel(Clone)/OpenBtn"},
      {"at": 14.0, "action": "tap", "object": "UpgradeScreen/UpgradeBtn"},
      {"at": 14.3, "action": "tap", "object": "UpgradeScreen/UpgradePanel/Rows/Movement/Btn"},
      {"at": 14.6, "action": "tap", "object": "UpgradeScreen/UpgradePanel/CloseBtn"}
    ])"), 40);
    const Played shortcut = Play(nlohmann::json::parse(R"([
      {"at": 13.0, "action": "tap", "object": "World/RubbleHeap"},
      {"at": 13.3, "action": "press"},
      {"at": 14.3, "action": "improveCollectors", "object": "Craft/Human", "skill": "Movement"}
    ])"), 40);
    EXPECT_EQ(screen.scriptFailures, 0);
    EXPECT_EQ(shortcut.scriptFailures, 0);

    const nlohmann::json& a = screen.dump["objects"];
    const nlohmann::json& b = shortcut.dump["objects"];
    const nlohmann::json human = a["Craft/Human"]["components"]["HumanCraft"];
    EXPECT_EQ(human, b["Craft/Human"]["components"]["HumanCraft"]);
    EXPECT_EQ(human["collectorCraftData"]["movementLevel"], 1) << human.dump();
    // a finger's tap takes two frames, so the survivors set out two frames later: the
    // levels, stocks and opened containers agree, not every position on the way
    const nlohmann::json heap = a["World/RubbleHeap"]["components"]["HeapLootContainer"];
    EXPECT_EQ(heap, b["World/RubbleHeap"]["components"]["HeapLootContainer"]);
    EXPECT_TRUE(heap["isHacked"].get<bool>()) << heap.dump();
    for (const char* path : {"Craft/FoodStorage", "Craft/BuildingMaterialStorage", "Craft/PartsStorage"})
        EXPECT_EQ(a[path]["components"]["SimpleStorage"], b[path]["components"]["SimpleStorage"]) << path;
    EXPECT_EQ(a["Tutorial"]["components"]["Tutorial"]["step"], b["Tutorial"]["components"]["Tutorial"]["step"]);
    EXPECT_FALSE(a["UpgradeScreen/UpgradePanel"]["active"].get<bool>()) << "closed again";

    // the tutorial's stock-up tip came and went on the way
    EXPECT_GT(screen.tipsSeen, 0);
    EXPECT_EQ(screen.tipsAtEnd, 0);
}

}  // namespace
}  // namespace ash::test
