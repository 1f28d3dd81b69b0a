// Recorded dumps of the bundled levels and of a few small scenes, held against the
// current code: a change that moves any of them (an object, a stock, a timer, one random
// draw) shows here with the places that differ. After a change that is meant to alter a
// run, record them again with
//   ASHGROVE_UPDATE_GOLDEN=1 ./build/tests/golden_tests
// and say in the commit why the dumps moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Dump.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "tests/support/City.h"

namespace ash {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = ASHGROVE_SOURCE_DIR;

struct GoldenCase {
    const char* name;    ///< the recorded file: tests/golden/dumps/NAME.json
    const char* scene;   ///< below the repository
    const char* script;  ///< below the repository, or "" for none
    double seconds;
    uint64_t seed;
};

const GoldenCase kCases[] = {
    {"demo-play", "data/demo/level1.scene.json", "data/demo/level1.play.json", 240, 0},
    {"demo-play-seed7", "data/demo/level1.scene.json", "data/demo/level1.play.json", 120, 7},
    {"demo-script", "data/demo/level1.scene.json", "data/demo/level1.script.json", 90, 0},
    {"district", "data/survivors/district.scene.json", "data/survivors/district.script.json", 120, 0},
};

nlohmann::json RunCase(const GoldenCase& c) {
    RegisterAll();
    RunOptions o;
    o.scene = kSource / c.scene;
    if (*c.script) o.script = kSource / c.script;
    o.seconds = c.seconds;
    o.seed = c.seed;
    o.quiet = true;
    // a data folder of its own, empty at each start, so no earlier run's files take part
    o.dataDir = fs::path(ASHGROVE_BINARY_DIR) / "golden-data" / c.name;
    fs::remove_all(o.dataDir);
    fs::create_directories(o.dataDir);
    Runner runner(o);
    runner.Load();
    runner.Run();
    return BuildDump(runner.engine());
}

/// Holds `now` against tests/golden/dumps/NAME.json (or records it).
void ExpectRecorded(const std::string& name, const nlohmann::json& now);

class GoldenDumpTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenDumpTest, MatchesTheRecordedDump) {
    const GoldenCase& c = GetParam();
    ExpectRecorded(c.name, RunCase(c));
}

// A small generated city (the benchmark's, scaled down): many survivors choosing among
// many producers in a crowd, buildings ordered again as they complete.
TEST(GoldenDumpCity, MatchesTheRecordedDump) {
    test::City city(60, 600, 6, 7);
    city.Run(60);
    ExpectRecorded("city", BuildDump(city.engine()));
}

void ExpectRecorded(const std::string& name, const nlohmann::json& now) {
    const fs::path file = kSource / "tests" / "golden" / "dumps" / (name + ".json");
    if (std::getenv("ASHGROVE_UPDATE_GOLDEN")) {
        std::ofstream(file) << now.dump(1) << "\n";
        GTEST_SKIP() << "recorded " << file;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no recorded dump " << file << " (record it with ASHGROVE_UPDATE_GOLDEN=1)";
    const nlohmann::json recorded = nlohmann::json::parse(in);
    if (recorded == now) return;
    std::ostringstream what;
    int shown = 0;
    for (const auto& op : nlohmann::json::diff(recorded, now)) {
        if (++shown > 12) break;
        std::string value = op.contains("value") ? op["value"].dump() : "";
        if (value.size() > 160) value = value.substr(0, 160) + "...";
        what << "  " << op["op"].get<std::string>() << " " << op["path"].get<std::string>() << " " << value << "\n";
    }
    ADD_FAILURE() << name << ": the dump differs from " << file << " at:\n" << what.str();
}

INSTANTIATE_TEST_SUITE_P(Bundled, GoldenDumpTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace ash
