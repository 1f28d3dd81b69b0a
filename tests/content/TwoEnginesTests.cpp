// Two engines in one process: each keeps its own managers, random stream, clock and log,
// so stepping them in turn gives each the run it has alone.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Dump.h"
#include "content/Runner.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

struct Level {
    const char* scene;
    const char* script;
    double seconds;
    uint64_t seed;
};

const Level kDemo{"data/demo/level1.scene.json", "data/demo/level1.script.json", 240, 3};
const Level kDistrict{"data/survivors/district.scene.json", "data/survivors/district.script.json", 240, 11};

struct TwoEngines : ::testing::Test {
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("ashgrove-two-engines-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    /// A loaded runner of `level` with the data folder `folder`, emptied first (no save to
    /// find; the dump names the folder, so a run and its comparison share it).
    std::unique_ptr<Runner> Make(const Level& level, const std::string& folder) {
        RunOptions o;
        o.scene = fs::path(ASHGROVE_SOURCE_DIR) / level.scene;
        o.script = fs::path(ASHGROVE_SOURCE_DIR) / level.script;
        o.seconds = level.seconds;
        o.seed = level.seed;
        o.quiet = true;
        o.dataDir = root / folder;
        fs::remove_all(o.dataDir);
        fs::create_directories(o.dataDir);
        auto r = std::make_unique<Runner>(o);
        r->Load();
        return r;
    }
    nlohmann::json Alone(const Level& level, const std::string& folder) {
        std::unique_ptr<Runner> r = Make(level, folder);
        r->Run();
        return BuildDump(r->engine());
    }
};

/// Steps `a` and `b` in turn, a frame each, until both are over; then each app quits, as
/// the end of a run does.
void StepInTurn(Runner& a, Runner& b) {
    for (bool aOn = true, bOn = true; aOn || bOn;) {
        // both step every turn, even once one of them is over
        if (aOn) aOn = a.StepFrame();
        if (bOn) bOn = b.StepFrame();
    }
    a.engine().Quit();
    b.engine().Quit();
}

TEST_F(TwoEngines, SteppedInTurnEachGivesTheDumpItGivesAlone) {
    const nlohmann::json demoAlone = Alone(kDemo, "demo");
    const nlohmann::json districtAlone = Alone(kDistrict, "district");

    // both loaded before either runs: the district is the newest engine
    std::unique_ptr<Runner> demo = Make(kDemo, "demo");
    std::unique_ptr<Runner> district = Make(kDistrict, "district");
    StepInTurn(*demo, *district);
    const nlohmann::json demoDump = BuildDump(demo->engine());
    const nlohmann::json districtDump = BuildDump(district->engine());
    EXPECT_EQ(demoDump["time"], demoAlone["time"]);
    EXPECT_TRUE(demoDump == demoAlone) << nlohmann::json::diff(demoAlone, demoDump).dump(1).substr(0, 4000);
    EXPECT_TRUE(districtDump == districtAlone)
        << nlohmann::json::diff(districtAlone, districtDump).dump(1).substr(0, 4000);
}

TEST_F(TwoEngines, TheSameLevelTwiceInTurnGivesEachTheRunItGivesAlone) {
    const nlohmann::json firstAlone = Alone(kDemo, "first");
    const nlohmann::json secondAlone = Alone(kDemo, "second");
    std::unique_ptr<Runner> first = Make(kDemo, "first");
    std::unique_ptr<Runner> second = Make(kDemo, "second");
    StepInTurn(*first, *second);
    const nlohmann::json a = BuildDump(first->engine()), b = BuildDump(second->engine());
    EXPECT_TRUE(a == firstAlone) << nlohmann::json::diff(firstAlone, a).dump(1).substr(0, 4000);
    EXPECT_TRUE(b == secondAlone) << nlohmann::json::diff(secondAlone, b).dump(1).substr(0, 4000);
}

}  // namespace
}  // namespace ash
