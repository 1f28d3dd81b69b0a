// The bundled demo as `ashgrove play` runs it: the demo level with its bundled orders.
// The crew gathers from the outskirts' heaps and trees, the storage is upgraded, the axe,
// the workbench and the bedroom are built; every goal is reached, the event lines come
// out in a sensible order with the amounts the designer data ask for, and the same seed
// gives the same run.
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "content/Dump.h"
#include "content/Play.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/HumanCollector.h"

namespace ash {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";

/// One play of the demo: what it printed, its result and the world it left behind.
struct DemoPlay {
    std::unique_ptr<Runner> runner;
    PlayResult result;
    std::string output;
    std::vector<std::string> lines;  ///< the event lines, without the summary

    Engine& engine() { return runner->engine(); }
    ItemImprovement* Item(const std::string& id) {
        for (ItemImprovement* i : engine().scene().FindObjectsOfType<ItemImprovement>(true))
            if (i->id == id) return i;
        return nullptr;
    }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    /// Index of the first event line containing `part`, or -1.
    int IndexOf(const std::string& part) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

DemoPlay PlayDemo(uint64_t seed, const std::filesystem::path& script = kDemo / "level1.play.json", double limit = 900,
                  const std::function<void(Engine&)>& prepare = {}) {
    RegisterAll();
    RunOptions o;
    o.scene = kDemo / "level1.scene.json";
    o.script = script;
    o.seconds = limit;
    o.seed = seed;
    o.quiet = true;
    o.dataDir = test::FreshDataDir("demo-play");
    DemoPlay p;
    const std::vector<PlayGoal> goals = LoadPlayGoals(script);
    p.runner = std::make_unique<Runner>(o);
    p.runner->Load();
    if (prepare) prepare(p.runner->engine());
    std::ostringstream out;
    p.result = Play(*p.runner, goals, out);
    p.output = out.str();
    std::istringstream in(p.output);
    for (std::string l; std::getline(in, l);) {
        if (l.empty()) break;  // the summary follows a blank line
        p.lines.push_back(l);
    }
    return p;
}

/// Sum of the amounts delivered to `item`, per resource, read back from the event lines.
std::map<std::string, double> Delivered(const DemoPlay& p, const std::string& item) {
    static const std::regex re(R"(delivered ([0-9.]+) (\w+) to (\S+))");
    std::map<std::string, double> sum;
    std::smatch m;
    for (const auto& l : p.lines)
        if (std::regex_search(l, m, re) && m[3] == item) sum[m[2]] += std::stod(m[1]);
    return sum;
}

TEST(PlayDemoTest, TheBundledOrdersReachEveryGoal) {
    DemoPlay p = PlayDemo(0);
    ASSERT_TRUE(p.result.goalsReached) << p.output;
    EXPECT_EQ(p.Item("bmStorage")->level, 2);
    EXPECT_EQ(p.Item("axe")->level, 1);
    EXPECT_EQ(p.Item("workbench")->level, 1);
    EXPECT_EQ(p.Item("bedroom")->level, 1);
    // well inside the limit: about two minutes of game time
    EXPECT_LT(p.result.simulatedSeconds, 300.0);
    EXPECT_EQ(p.result.orders, 4u);
    EXPECT_EQ(p.result.assemblings, 4u);
    EXPECT_EQ(p.result.levels, 4u);
    EXPECT_NE(p.output.find("all goals reached after"), std::string::npos);
    for (const auto& l : p.engine().log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST(PlayDemoTest, EventLinesFollowTheRoadOfEachOrder) {
    DemoPlay p = PlayDemo(0);
    ASSERT_TRUE(p.result.goalsReached) << p.output;
    // every line carries its simulated time
    for (const auto& l : p.lines) EXPECT_TRUE(std::regex_search(l, std::regex(R"(^\[ *[0-9]+\.[0-9]{2}\] )"))) << l;

    struct Road {
        const char* order;  // as the order line names it
        const char* item;   // as the delivery and level lines name it
    };
    for (const Road& r : {Road{"\"bmStorage\"", "bmStorage (buildingMaterialStorage)"}, Road{"\"axe\"", "axe"},
                          Road{"\"workbench\"", "workbench"}, Road{"\"bedroom\"", "bedroom"}}) {
        SCOPED_TRACE(r.item);
        const int ordered = p.IndexOf(std::string("order placed: craft ") + r.order);
        const int delivered = p.IndexOf(std::string(" to ") + r.item + " (now");
        const int started = p.IndexOf(std::string("assembling started: ") + r.item + " towards level");
        const int reached = p.IndexOf(std::string("level reached: ") + r.item + " is now level");
        ASSERT_GE(ordered, 0);
        ASSERT_GE(delivered, 0);
        ASSERT_GE(started, 0);
        ASSERT_GE(reached, 0);
        EXPECT_LT(ordered, delivered);
        EXPECT_LT(delivered, started);
        EXPECT_LT(started, reached);
    }

    // the prices of the designer data, brought in backpack loads (4 building material, 3 parts)
    using Amounts = std::map<std::string, double>;
    EXPECT_EQ(Delivered(p, "axe"), (Amounts{{"buildingMaterial", 10.0}}));
    EXPECT_EQ(Delivered(p, "workbench"), (Amounts{{"buildingMaterial", 8.0}, {"parts", 4.0}}));
    EXPECT_EQ(Delivered(p, "bedroom"), (Amounts{{"buildingMaterial", 8.0}, {"parts", 2.0}}));
    static const std::regex load(R"(delivered ([0-9.]+) (\w+) to)");
    std::smatch m;
    for (const auto& l : p.lines) {
        if (std::regex_search(l, m, load)) {
            if (m[2] == "fuel") continue;  // the script's fuel for the expedition, not a backpack
            EXPECT_LE(std::stod(m[1]), m[2] == "parts" ? 3.0 : 4.0) << l;
        }
    }
}

TEST(PlayDemoTest, TheCrewGathersFromTheOutskirtsAndTheBedroomBringsASurvivor) {
    DemoPlay p = PlayDemo(0);
    ASSERT_TRUE(p.result.goalsReached) << p.output;
    Scene& sc = p.engine().scene();
    // the rubble heaps and the trees gave building material, the scrap heaps the parts
    float rubble = 0, trees = 0, scrap = 0;
    for (Transform* t : sc.FindByPath("Outskirts")->transform()->children()) {
        auto* producer = t->gameObject()->GetComponent<AbstractResourceProducer>();
        ASSERT_NE(producer, nullptr) << t->gameObject()->name();
        const std::string& name = t->gameObject()->name();
        if (name.rfind("RubbleHeap", 0) == 0) rubble += producer->resourceGiven[ResourceType::buildingMaterial];
        if (name.rfind("Tree", 0) == 0) trees += producer->resourceGiven[ResourceType::buildingMaterial];
        if (name.rfind("ScrapHeap", 0) == 0) scrap += producer->resourceGiven[ResourceType::parts];
    }
    EXPECT_GT(rubble, 0);
    EXPECT_GT(trees, 0);
    // the workbench's 4 parts and the bedroom's 2 came from the scrap heaps, the airdrop
    // crate and the truck's load (the crate lands early and fills the parts storage)
    static const std::regex partsIn(R"((landed: airdrop crate|home: Truck, load).* ([0-9.]+) parts)");
    float partsBrought = 0;
    std::smatch pm;
    for (const auto& l : p.lines)
        if (std::regex_search(l, pm, partsIn)) partsBrought += std::stof(pm[2]);
    EXPECT_GE(scrap + partsBrought, 6.0f);
    // the storage upgrade was paid: 15 in, 15 spent; what is left came from storage filling,
    // also out of the expedition's load (released with the x1.5 bonus) and the airdrop crate
    static const std::regex home(R"(home: Truck, load ([0-9.]+) buildingMaterial)");
    static const std::regex crate(R"(landed: airdrop crate with ([0-9.]+) buildingMaterial)");
    float brought = 0;
    std::smatch m;
    for (const auto& l : p.lines) {
        if (std::regex_search(l, m, home)) brought += std::ceil(std::stof(m[1]) * 1.5f);
        if (std::regex_search(l, m, crate)) brought += std::stof(m[1]);
    }
    EXPECT_GT(brought, 0.0f);
    EXPECT_GE(rubble + trees + brought, 10.0f + 8.0f + 8.0f + 15.0f);

    // the three crew members, the first survivor of the new game and the one the bedroom
    // called in, both from the survivor template
    Main* main = Main::shared(p.engine());
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->resourceCollectorsList.size(), 5u);
    AbstractResourceCollector* newcomer = main->resourceCollectorsList.back().get();
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->gameObject()->transform()->parent(), sc.FindByPath("Survivors")->transform());
    EXPECT_TRUE(newcomer->isEnable);
}

TEST(PlayDemoTest, TheSameSeedGivesTheSameRun) {
    DemoPlay a = PlayDemo(7);
    DemoPlay b = PlayDemo(7);
    ASSERT_TRUE(a.result.goalsReached);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.result.simulatedSeconds, b.result.simulatedSeconds);
    EXPECT_EQ(BuildDump(a.engine()), BuildDump(b.engine()));
}

class PlayDemoSeeds : public ::testing::TestWithParam<uint64_t> {};

// The seed moves the idle reports and the pick-up delays a little; the orders get done
// whatever it is.
TEST_P(PlayDemoSeeds, EverySeedReachesTheGoals) {
    DemoPlay p = PlayDemo(GetParam());
    EXPECT_TRUE(p.result.goalsReached) << p.output;
    EXPECT_LT(p.result.simulatedSeconds, 300.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayDemoSeeds, ::testing::Values(1u, 42u, 2026u, 99999u));

/// Writes a play script into the build folder and returns its path.
std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
    const std::filesystem::path script = std::filesystem::path(ASHGROVE_BINARY_DIR) / name;
    std::ofstream(script) << text;
    return script;
}

// The whole crew on the axe (stopping distance 1.5, agents of radius 0.4): the standing
// points around it are 0.7 apart, so the first ones to arrive stand in the way of the
// last; that one still counts as there once it is close and gets no nearer, and the
// assembling starts. The crew fetches the price, or walks to the axe together when the
// price is already in.
TEST(PlayDemoTest, TheWholeCrewOnOneItemBuildsIt) {
    struct Setup {
        int crew;
        bool priceDelivered;
    };
    for (const Setup k : {Setup{3, false}, Setup{3, true}, Setup{6, false}}) {
        SCOPED_TRACE(std::to_string(k.crew) + (k.priceDelivered ? " crafting" : " fetching"));
        std::string actions = R"({"at": 0.5, "action": "activate", "object": "Outskirts"})";
        for (int i = 0; i < k.crew; ++i) {
            // the demo has three survivors; more come from its survivor template
            if (i < 3) {
                actions += R"(, {"at": 0.5, "action": "set", "object": "Crew/Survivor)" + std::to_string(i) +
                           R"(", "component": "HumanCollector", "field": "isEnable", "value": true})";
            } else {
                actions += R"(, {"at": 0.5, "action": "spawnSurvivor"})";
            }
        }
        if (k.priceDelivered)
            actions += R"(, {"at": 4.0, "action": "receive", "object": "Craft/Axe", "resource": "buildingMaterial",)"
                       R"( "count": 10})";
        actions += R"(, {"at": 5.0, "action": "craft", "id": "axe"})";
        const auto script = WriteScript("demo-play-crew.json",
                                        R"({"goals": [{"item": "axe", "level": 1}], "actions": [)" + actions + "]}");
        DemoPlay p = PlayDemo(0, script, 300, [&k](Engine& e) {
            for (ItemImprovement* i : e.scene().FindObjectsOfType<ItemImprovement>(true))
                if (i->id == "axe") std::static_pointer_cast<RequiredResourcesSO>(i->GetSOData())->collectorsCount = k.crew;
        });
        ASSERT_TRUE(p.result.goalsReached) << p.output;
        EXPECT_EQ(p.Item("axe")->level, 1);
        ASSERT_NE(Main::shared(p.engine()), nullptr);
        // and the first survivor of the new game
        EXPECT_EQ(Main::shared(p.engine())->resourceCollectorsList.size(), static_cast<size_t>(k.crew) + 1);
        if (!k.priceDelivered) {
            EXPECT_EQ(Delivered(p, "axe"), (std::map<std::string, double>{{"buildingMaterial", 10.0}}));
        }
        EXPECT_LT(p.result.simulatedSeconds, 120.0);
    }
}

TEST(PlayDemoTest, AGoalWhoseItemIsDestroyedIsNeverReached) {
    const std::filesystem::path script = std::filesystem::path(ASHGROVE_BINARY_DIR) / "demo-play-destroyed.json";
    {
        std::ofstream f(script);
        f << R"({"goals": [{"item": "axe", "level": 1}],
                 "actions": [{"at": 1, "action": "destroy", "object": "Craft/Axe"}]})";
    }
    DemoPlay p = PlayDemo(0, script, 5);
    EXPECT_FALSE(p.result.goalsReached);
    EXPECT_EQ(p.Item("axe"), nullptr);
    EXPECT_NE(p.output.find("time is up, goals not reached"), std::string::npos);
}

}  // namespace
}  // namespace ash
