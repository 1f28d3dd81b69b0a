/*
 * Runs the bundled demo scene through Runner and checks what comes out: the JSON dump, the lines
 * Play prints and the engine's log. Each test builds its options with the fixture, loads, runs for
 * a set number of game seconds and only then looks at the results. What a run writes goes to a
 * temporary directory, and the test that needs altered designer data edits a copy, so the source
 * tree stays as it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDirTest.h"
#include "content/Dump.h"
#include "content/Play.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Taken from the source tree through a macro set by the build. Tests only read from here.
const fs::path kData = fs::path(ASHGROVE_SOURCE_DIR) / "data";

struct DemoRuns : test::TempDirTest {
    RunOptions Options(const fs::path& scene, const fs::path& script, double seconds) {
        RunOptions o;
        o.scene = scene;
        o.script = script;
        o.seconds = seconds;
        o.quiet = true;
        // A fresh place for each test, so no run finds a save left by another one.
        o.dataDir = dir / "data";
        return o;
    }
};

/// Every value under a key of `keys` anywhere in `j` that is a number (or a list holding one).
void FindIntegers(const json& j, const std::set<std::string>& keys, const std::string& at, std::vector<std::string>& out) {
    // The path grows with each level: {"a": [{"craftItem": 3}]} with an empty `at` yields
    // "/a/0/craftItem = 3". Values that are neither object nor array end the recursion.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string here = at + "/" + it.key();
            if (keys.count(it.key())) {
                if (it->is_number()) out.push_back(here + " = " + it->dump());
                // A list is reported once for each number in it, each time with the whole list, so
                // [1, 2] gives two equal entries. That does no harm, as the caller only asks
                // whether there are any.
                if (it->is_array())
                    for (const json& e : *it)
                        if (e.is_number()) out.push_back(here + " = " + it->dump());
            }
            // The search goes on below a matching key too, since its value may hold objects with
            // further keys.
            FindIntegers(*it, keys, here, out);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) FindIntegers(j[i], keys, at + "/" + std::to_string(i), out);
    }
}

TEST_F(DemoRuns, TheDumpNamesEnumerationsAndShowsRotationsLoadStateAndSurvivorBooks) {
    Runner r(Options(kData / "demo" / "level1.scene.json", kData / "demo" / "level1.play.json", 40));
    r.Load();
    r.Run();
    const json d = BuildDump(r.engine());

    // designer data and state alike: member names, never integers
    std::vector<std::string> integers;
    FindIntegers(d["objects"], {"animationType", "soundTypes", "resourceType", "produceResourceType", "craftItem",
                                "collectorActionType", "collectAnimationType", "openTypeAnim", "pathBlockType"},
                 "", integers);
    // The message is evaluated only when the check fails, that is when the list has a first
    // element, so front() is never called on an empty vector.
    EXPECT_TRUE(integers.empty()) << integers.front();
    const std::string text = d["objects"].dump();
    // Guards against an empty success: the search above would also find no integers in a dump
    // without any sound lists.
    EXPECT_NE(text.find("\"soundTypes\":[\""), std::string::npos);

    // every object has its local Euler angles next to its position
    for (auto it = d["objects"].begin(); it != d["objects"].end(); ++it) {
        ASSERT_TRUE((*it).contains("rotation")) << it.key();
        ASSERT_EQ((*it)["rotation"].size(), 3u) << it.key();
    }
    // (Survivor0 leaves on the expedition and its truck drops it in the survivors' folder)
    GameObject* survivor = r.engine().scene().FindByPath("Crew/Survivor1");
    ASSERT_NE(survivor, nullptr);
    const Vector3 e = survivor->transform()->localEulerAngles();
    // The values are compared exactly, which works because no frame runs between BuildDump and
    // this reading.
    EXPECT_EQ(d["objects"]["Crew/Survivor1"]["rotation"], json({e.x, e.y, e.z}));

    // a first start (no save file): the load is complete at once
    EXPECT_EQ(d["objects"]["Managers"]["components"]["SavingManager"]["isSavingDataLoadComplete"], true);

    const json& h = d["objects"]["Crew/Survivor1"]["components"]["HumanCollector"];
    // The keys must be there even when a list is empty, so a reader of the dump can tell "nothing"
    // from "not shown".
    for (const char* key : {"collectedList", "tempCollectedList", "backpackProducersList", "isWorkingOnLastRequaredItem",
                            "idleReportInterval"})
        EXPECT_TRUE(h.contains(key)) << key;
    EXPECT_TRUE(h["collectedList"].is_array());
    EXPECT_TRUE(h["backpackProducersList"].is_array());
    EXPECT_TRUE(h["idleReportInterval"].is_number());
}

TEST_F(DemoRuns, PlayNamesTheSkillAndItsNewLevelForSurvivorUpgrades) {
    const fs::path script = Write("skills.play.json", R"({"goals": [], "actions": [
      {"at": 1, "action": "improveCollectors", "object": "Craft/Human", "skill": "Movement", "spendResources": false},
      {"at": 2, "action": "improveCollectors", "object": "Craft/Human", "skill": "Movement", "spendResources": false},
      {"at": 3, "action": "improveCollectors", "object": "Craft/Human", "skill": "Looting", "spendResources": false},
      {"at": 3, "action": "improveCollectors", "object": "Craft/Human", "skill": "Chop", "spendResources": false}
    ]})");
    // Four seconds are enough for the last actions, which come at 3. Movement is raised twice and
    // Looting once, hence levels 2 and 1.
    Runner r(Options(kData / "demo" / "level1.scene.json", script, 4));
    r.Load();
    std::ostringstream out;
    Play(r, LoadPlayGoals(script), out);
    const std::string o = out.str();
    EXPECT_NE(o.find("skill raised: human Movement is now level 1"), std::string::npos) << o;
    EXPECT_NE(o.find("skill raised: human Movement is now level 2"), std::string::npos) << o;
    EXPECT_NE(o.find("skill raised: human Looting is now level 1"), std::string::npos) << o;
    EXPECT_NE(o.find("upgrade of human: Chop raises no skill"), std::string::npos) << o;
    EXPECT_EQ(o.find("level reached: human"), std::string::npos) << o;
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
size_t LogCount(const Engine& e, const std::string& text) {
    size_t n = 0;
    for (const auto& l : e.log().lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

TEST_F(DemoRuns, ASurvivorItemWithoutLevelCountIsReportedOnceNamingTheAssetAndTheTag) {
    // the demo with a survivor item that lacks "levelCount": survivors still walk and work,
    // and the log says once which asset lacks which tag (not once per animation change)
    fs::copy(kData, dir / "data-copy", fs::copy_options::recursive);
    const fs::path human = dir / "data-copy" / "assets" / "HumanSO.json";
    json h = ReadJsonFile(human);
    json& params = h["data"]["additionalParamsList"];
    // erase(i--) removes the entry and steps back, so the one that moves into its place is looked
    // at too. At i = 0 the unsigned index wraps round and ++i brings it back to 0.
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i]["paramName"] == "levelCount") params.erase(i--);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the Runner reads it.
    std::ofstream(human) << h.dump(2);

    const fs::path demo = dir / "data-copy" / "demo";
    Runner r(Options(demo / "level1.scene.json", demo / "level1.play.json", 60));
    r.Load();
    r.Run();
    // The short text must not occur in any other line either; together with the next check this
    // proves that the one line is the one naming asset and tag.
    EXPECT_EQ(LogCount(r.engine(), "levelCount"), 1u);
    EXPECT_EQ(LogCount(r.engine(), "the RequiredResourcesSO \"HumanSO\" has no \"levelCount\" tag"), 1u);
    test::ExpectLogged("the RequiredResourcesSO \"HumanSO\" has no \"levelCount\" tag");
    EXPECT_EQ(LogCount(r.engine(), "cannot unbox"), 0u);
}

}  // namespace
}  // namespace ash
