// The bundled demo level loads, its script runs, and the dump shows the storages' prices,
// capacities and stocks as the designer data and the script make them.
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include "content/Dump.h"
#include "content/Runner.h"
#include "craft/SimpleStorage.h"

namespace ash {
namespace {

const std::string kDemo = std::string(ASHGROVE_SOURCE_DIR) + "/data/demo/";

nlohmann::json StateOf(Engine& e, const std::string& path, const char* type) {
    GameObject* go = e.scene().FindByPath(path);
    if (!go) return {};
    for (const auto& c : go->components())
        if (std::string(c->TypeName()) == type) {
            nlohmann::json out;
            c->DumpState(out);
            return out;
        }
    return {};
}

TEST(DemoScene, LoadsRunsItsScriptAndShowsPricesAndCapacities) {
    RunOptions o;
    o.scene = kDemo + "level1.scene.json";
    o.script = kDemo + "level1.script.json";
    o.seconds = 12;
    o.quiet = true;
    o.dataDir = test::FreshDataDir("craft-demo");
    Runner runner(o);
    ASSERT_NO_THROW(runner.Load());
    runner.Run();
    Engine& e = runner.engine();

    // level 1 → 2 with three workers on a 6 s assembling; the level-1 price (10 × 1.5) was
    // paid from the 28 in stock, and the first survivor of the new game has brought 2 more
    const auto bm = StateOf(e, "Craft/BuildingMaterialStorage", "SimpleStorage");
    EXPECT_EQ(bm["level"], 2);
    EXPECT_EQ(bm["capacity"], 60.0);
    EXPECT_EQ(bm["stock"], nlohmann::json::parse(R"([{"resourceType":"buildingMaterial","count":15.0},
                                                    {"resourceType":"goldenBuildingMaterial","count":2.0}])"));
    EXPECT_EQ(bm["freeSpace"]["buildingMaterial"], 45.0);
    EXPECT_EQ(bm["nextLevelPrices"]["buildingMaterial"], 23.0);  // 10 × 1.5 × 1.5 rounded up

    // built by the script: 8 building material paid its first level, then food came in
    const auto food = StateOf(e, "Craft/FoodStorage", "SimpleStorage");
    EXPECT_EQ(food["level"], 1);
    EXPECT_EQ(food["isInImproveProgress"], false);
    EXPECT_EQ(food["capacity"], 20.0);
    EXPECT_EQ(food["freeSpace"]["food"], 5.5);
    EXPECT_EQ(food["craftTimer"]["isTimerDone"], true);
    GameObject* foodProps = e.scene().FindByPath("Craft/FoodStorage/Props1");
    ASSERT_NE(foodProps, nullptr);
    EXPECT_TRUE(foodProps->activeSelf());

    const auto parts = StateOf(e, "Craft/PartsStorage", "SimpleStorage");
    EXPECT_EQ(parts["capacity"], 50.0);
    EXPECT_EQ(parts["freeSpace"]["parts"], 17.5);
    // level 2 → 3: 12 × 1.5 × 2 (override for level 3) and 5 × 1.5 × 2, both from level 1 on
    EXPECT_EQ(parts["nextLevelPrices"], nlohmann::json::parse(R"({"buildingMaterial":36.0,"parts":15.0})"));

    const auto fuel = StateOf(e, "Craft/FuelStorage", "StuffStorage");
    EXPECT_EQ(fuel["stock"], nlohmann::json::parse(R"([{"resourceType":"fuel","count":3.5}])"));

    // 3.9 wheels show three wheel props
    size_t wheels = 0;
    for (Transform* c : e.scene().FindByPath("Craft/UniqueStorage/Props1")->transform()->children())
        wheels += c->gameObject()->activeSelf() && c->gameObject()->name().find("trainWheel") != std::string::npos;
    EXPECT_EQ(wheels, 3u);

    for (const auto& l : e.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace ash
