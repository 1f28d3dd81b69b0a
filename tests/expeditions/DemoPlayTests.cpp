// The bundled demo as `ashgrove play` runs it sends one survivor on an expedition and
// takes one airdrop: the play lines show the boarding, the departure, the return and the
// landing in that order, and the expedition load is carried off the truck.
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include <sstream>

#include "content/Play.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "expeditions/PickupTruck.h"

namespace ash {
namespace {

TEST(DemoPlay, OneExpeditionAndOneAirdrop) {
    const std::filesystem::path demo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";
    RegisterAll();
    RunOptions o;
    o.scene = demo / "level1.scene.json";
    o.script = demo / "level1.play.json";
    o.seconds = 900;
    o.quiet = true;
    o.dataDir = test::FreshDataDir("expedition-demo");
    Runner runner(o);
    runner.Load();
    std::ostringstream out;
    const PlayResult r = Play(runner, LoadPlayGoals(*o.script), out);
    ASSERT_TRUE(r.goalsReached) << out.str();
    const std::string text = out.str();
    size_t at = 0;
    for (const char* step : {"boarded: ", "departed: Truck", "reached the expedition: Truck", "landed: airdrop crate",
                             "returning: Truck", "parking: Truck", "home: Truck, load "}) {
        const size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " after offset " << at << "\n" << text;
        at = found;
    }
    Engine& e = runner.engine();
    auto* truck = e.scene().FindByPath("Garage/Truck")->GetComponent<PickupTruck>();
    EXPECT_EQ(truck->stateIndex, 0.0f);
    EXPECT_EQ(truck->PassengersCount(), 0);
    EXPECT_EQ(truck->GetLoad(), nullptr);  // released and carried to the storages
}

}  // namespace
}  // namespace ash
