// The bundled demo level with its annex: survivors open the gate (two of them, on one
// timer), a survivor sent behind the gate cannot get there before it opens and gets there
// after, the refresh lands within the frames its waits imply, and a heap that opens lets
// the way run through where it stood.
#include <sstream>
#include "../support/FreshDataDir.h"

#include "content/Play.h"
#include "content/Runner.h"
#include "producers/HeapLootContainer.h"
#include "survivors/HumanCollector.h"
#include "tests/pathblocks/PathBlockTestSupport.h"

namespace ash::test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";
const Vector3 kCrateOpenPoint(14, 0, 31.6f);

struct Demo {
    std::unique_ptr<Engine> engine;
    Demo() {
        RegisterAll();
        EngineSettings s;
        s.seed = 3;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        engine->MakeCurrent();
        LoadScene(*engine, kDemo / "level1.scene.json");
    }
    std::string Act(const nlohmann::json& a) { return ActionRegistry::Global().Run(a, *engine); }
    GameObject* Find(const std::string& p) { return engine->scene().FindByPath(p); }
    template <class P>
    int FramesUntil(P&& done, int maxFrames) {
        return StepUntil(*engine, std::forward<P>(done), maxFrames);
    }
    void Seconds(double s) {
        engine->MakeCurrent();
        engine->RunFor(s);
    }
    void Enable(const char* survivor) {
        ASSERT_EQ(Act({{"action", "set"}, {"object", survivor}, {"component", "HumanCollector"}, {"field", "isEnable"},
                       {"value", true}}),
                  "");
    }
    float DistanceTo(const char* object, const Vector3& p) {
        const Vector3 at = Find(object)->transform()->position();
        return Vector3(at.x - p.x, 0, at.z - p.z).magnitude();
    }
    NavMeshUpdater* updater() { return Find("NavUpdater")->GetComponent<NavMeshUpdater>(); }
};

TEST(DemoAnnex, ASurvivorSentBehindTheGateReachesItOnlyOnceTheGateHasOpenedAndTheAreaRefreshed) {
    Demo d;
    d.Seconds(1.0);
    // Survivor2 takes no jobs: it only walks where it is sent
    ASSERT_EQ(d.Act({{"action", "navDestination"}, {"object", "Crew/Survivor2"}, {"to", {14, 0, 31.6}}}), "");
    d.Seconds(30.0);
    EXPECT_GT(d.DistanceTo("Crew/Survivor2", kCrateOpenPoint), 2.5f);
    EXPECT_LT(d.Find("Crew/Survivor2")->transform()->position().z, 29.5f);  // stopped south of the gate

    // the crew opens the gate: the panel's route preview ends at the gate itself
    d.Enable("Crew/Survivor0");
    d.Enable("Crew/Survivor1");
    ASSERT_EQ(d.Act({{"action", "tap"}, {"object", "World/Annex/Gate"}}), "");
    d.Seconds(0.3);
    ASSERT_EQ(d.Act({{"action", "press"}}), "");
    auto* gate = d.Find("World/Annex/Gate")->GetComponent<GatePathBlock>();
    EXPECT_TRUE(gate->IsInHackProcess());

    // two survivors on one timer: the second joins the run the first started
    int mostWorkers = 0;
    d.FramesUntil([&] {
        if (gate->GetUnlockTimer()->isTimerActive) mostWorkers = std::max(mostWorkers, gate->GetUnlockTimer()->count);
        return gate->IsHacked();
    }, 30 * 90);
    ASSERT_TRUE(gate->IsHacked());
    EXPECT_EQ(mostWorkers, 2);
    for (const char* w : {"Crew/Survivor0", "Crew/Survivor1"})
        EXPECT_LT(d.DistanceTo(w, gate->GetOpenPoint()->position()), 3.0f) << w;

    // the leaves slide for 1.5 s, then the refresh waits 0.1 s and swaps in two frames later
    const int frames = d.FramesUntil([&] { return d.updater()->RefreshesDone() >= 1 && d.updater()->RefreshesInProgress() == 0; },
                                     120);
    EXPECT_LE(frames, 45 + 3 + 2 + 2);
    EXPECT_GE(frames, 45);
    // both openers were let go: they leave the gate
    d.Seconds(5.0);
    for (const char* w : {"Crew/Survivor0", "Crew/Survivor1"})
        EXPECT_GT(d.DistanceTo(w, gate->GetOpenPoint()->position()), 3.0f) << w;

    ASSERT_EQ(d.Act({{"action", "navDestination"}, {"object", "Crew/Survivor2"}, {"to", {14, 0, 31.6}}}), "");
    d.FramesUntil([&] { return d.DistanceTo("Crew/Survivor2", kCrateOpenPoint) < 0.6f; }, 30 * 30);
    EXPECT_LT(d.DistanceTo("Crew/Survivor2", kCrateOpenPoint), 0.6f);
    for (const auto& l : d.engine->log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST(DemoAnnex, AfterAHeapOpensAWayThatWentAroundItRunsThroughWhereItStood) {
    Demo d;
    d.Seconds(1.0);
    auto* agent = d.Find("Crew/Survivor0")->GetComponent<NavMeshAgent>();
    const Vector3 south(4, 0, -2.5f), north(4, 0, 2.5f);
    auto walk = [&] {
        d.engine->MakeCurrent();
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(south, north, agent->areaMask, path));
        return path.Length();
    };
    EXPECT_GT(walk(), 5.5f);  // round the 2 m heap

    d.Enable("Crew/Survivor0");
    auto* heap = d.Find("World/RubbleHeap")->GetComponent<HeapLootContainer>();
    // the tutorial's camera looks elsewhere now: the tap reaches the heap as the world tap hands it on
    heap->OnPlayerTapObject();
    d.Seconds(0.3);
    ASSERT_EQ(d.Act({{"action", "press"}}), "");
    d.FramesUntil([&] { return heap->IsHacked(); }, 30 * 90);
    ASSERT_TRUE(heap->IsHacked());
    d.FramesUntil([&] { return d.updater()->RefreshesDone() >= 1; }, 30);
    EXPECT_EQ(d.updater()->RefreshesDone(), 1);
    EXPECT_NEAR(walk(), 5.0f, 0.2f);
}

TEST(DemoAnnex, TheBundledPlayOpensTheAnnexAndItsContainers) {
    RunOptions o;
    o.scene = kDemo / "level1.scene.json";
    o.script = kDemo / "level1.play.json";
    o.seconds = 3600;
    o.quiet = true;
    o.dataDir = test::FreshDataDir("annex-play");
    Runner runner(o);
    runner.Load();
    std::ostringstream out;
    PlayResult r = Play(runner, LoadPlayGoals(*o.script), out);
    ASSERT_TRUE(r.goalsReached) << out.str();
    Engine& e = runner.engine();
    for (const char* path : {"World/Annex/Gate", "World/Annex/RubbleBlock", "World/Annex/Crate", "World/Annex/FarHeap"}) {
        ILootContainer* c = e.scene().FindByPath(path)->GetComponent<ILootContainer>();
        EXPECT_TRUE(c->IsHacked()) << path;
    }
    for (const auto& l : e.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace ash::test
