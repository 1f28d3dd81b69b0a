/*
 * Checks the start-up barrier in Main: managers add themselves to Main's ready list, and the
 * twelfth entry makes Main tell its listeners to set their references and after that that
 * initialization is finished. Most tests create their objects between BeginBatch and EndBatch, so
 * the creation steps run together at EndBatch, by execution order, after the test has filled in
 * the fields they read. BarrierProbe writes down what it is told and which references it sees at
 * that moment. The remaining tests cover debug mode, the lifetime of shared managers, two engines
 * side by side and the Logger switch.
 */
#include <gtest/gtest.h>
#include "../support/FreshDataDir.h"

#include "CoreTestSupport.h"
#include "persistence/SavingManager.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

using namespace test;

/// Notes what the barrier tells it and what it could see at that moment.
class BarrierProbe : public MainRefs {
    ASH_COMPONENT(BarrierProbe)
public:
    // Not owned. The callbacks use it unchecked, so it has to be set before the batch ends.
    std::vector<std::string>* calls = nullptr;
    // Stays -1 when OnInitializeFinished was never called, which keeps that case apart from a call
    // that saw no references (0).
    int refsAtInit = -1;
    size_t craftItemsSeen = 0;
    void SetRefsInit() override {
        // The base version fills the references that OnInitializeFinished counts below, so the
        // override must still call it.
        MainRefs::SetRefsInit();
        calls->push_back("SetRefsInit");
    }
    void OnInitializeFinished() override {
        calls->push_back("OnInitializeFinished");
        // Each reference that is set adds one, so 12 means that none is empty.
        refsAtInit = bool(main) + bool(resourceManager) + bool(ui) + bool(tutorial) + bool(expeditionTransportManager) +
                     bool(maxSDKHandler) + bool(adsHandler) + bool(logger) + bool(sharedObjects) +
                     bool(clickablesContainersHandler) + bool(expeditionHandler) + bool(soundMusic);
        craftItemsSeen = main ? main->craftObjectsList.size() : 0;
    }
};

/// A Logger created together with the others but awakened before Main.
class EarlyLogger : public Logger {
    ASH_COMPONENT(EarlyLogger)
public:
    // Lower orders run first, and this one lies below Main's.
    int ExecutionOrder() const override { return -5000; }
};

struct BarrierFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> calls;
    // Hands the probe the shared list right after creating it. Inside a batch that is before any
    // callback can arrive. All probes write to the same list, so it shows the order of calls
    // across probes.
    BarrierProbe* AddProbe(const char* name) {
        auto* p = engine.scene().CreateObject(name)->AddComponent<BarrierProbe>();
        p->calls = &calls;
        return p;
    }
    void SetUp() override { engine.log().SetEcho(false); }
};

// Counts the matching lines instead of looking for one, so a repeated report would be noticed.
size_t StartupReports(const Engine& e) {
    size_t n = 0;
    for (const auto& l : e.log().lines()) n += l.text.find("the start-up has not happened") != std::string::npos;
    return n;
}

TEST_F(BarrierFixture, TwelveManagersFireItOnceWithEveryReferenceSet) {
    Scene& s = engine.scene();
    s.BeginBatch();
    BarrierProbe* a = AddProbe("ProbeA");
    AddManagers(s);
    Main* main = s.CreateObject("Main")->AddComponent<Main>();
    BarrierProbe* b = AddProbe("ProbeB");
    s.EndBatch();

    EXPECT_TRUE(main->barrierFired());
    EXPECT_EQ(main->sharedObjectsReadyList.size(), 12u);
    EXPECT_EQ(main->sharedObjectsReadyList.front().get(), main);  // Main's creation step runs first
    // every SetRefsInit comes before any OnInitializeFinished, and each probe hears each once
    ASSERT_EQ(calls, (std::vector<std::string>{"SetRefsInit", "SetRefsInit", "OnInitializeFinished", "OnInitializeFinished"}));
    EXPECT_EQ(a->refsAtInit, 12);
    EXPECT_EQ(b->refsAtInit, 12);
    EXPECT_EQ(a->main.get(), main);
    // The probe holds this manager through its ISoundMusic interface, so the concrete pointer is
    // cast to the same type before the comparison.
    EXPECT_EQ(a->soundMusic.get(), static_cast<ISoundMusic*>(SoundMusic::shared(engine)));

    // a thirteenth registration does nothing
    main->AddReadySharedObject(a);
    // Runs well past the frame at which an unfired barrier would be reported, to show that neither
    // a report nor a second round of calls follows.
    for (int i = 0; i < 2 * Main::kStartupReportFrames; ++i) engine.Step();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(StartupReports(engine), 0u);
    // The late caller is still recorded in the list; only the firing is limited to once.
    EXPECT_EQ(main->sharedObjectsReadyList.size(), 13u);
}

// Main's creation step must keep what has already registered. The early logger takes index 0, Main
// index 1 and the ten others fill 2 to 11; if Main cleared the list, only eleven would remain and
// the barrier would not fire.
TEST_F(BarrierFixture, ARegistrationBeforeMainsCreationStepCounts) {
    Scene& s = engine.scene();
    s.BeginBatch();
    AddProbe("Probe");
    Main* main = s.CreateObject("Main")->AddComponent<Main>();
    EarlyLogger* early = s.CreateObject("EarlyLogger")->AddComponent<EarlyLogger>();
    GameObject* rest = s.CreateObject("Rest");
    // ten more managers: with the early logger and Main, twelve in all
    rest->AddComponent<ResourceManager>();
    rest->AddComponent<UI>();
    rest->AddComponent<Tutorial>();
    rest->AddComponent<ExpeditionTransportManager>();
    rest->AddComponent<MaxSDKHandler>();
    rest->AddComponent<AdsHandler>();
    rest->AddComponent<SharedObjects>();
    rest->AddComponent<ClickablesContainersHandler>();
    rest->AddComponent<ExpeditionHandler>();
    rest->AddComponent<SoundMusic>();
    s.EndBatch();

    ASSERT_EQ(main->sharedObjectsReadyList.size(), 12u);
    EXPECT_EQ(main->sharedObjectsReadyList[0].get(), early);
    EXPECT_EQ(main->sharedObjectsReadyList[1].get(), main);
    EXPECT_TRUE(main->barrierFired());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnInitializeFinished"), 1);
}

TEST_F(BarrierFixture, WhenMainIsTheTwelfthTheBarrierWaitsForItsLists) {
    Scene& s = engine.scene();
    s.BeginBatch();
    BarrierProbe* probe = AddProbe("Probe");
    GameObject* folder = s.CreateObject("Craft");
    s.CreateObject("Axe", folder->transform())->AddComponent<TestItem>()->SOData = CraftAsset(ResourceType::axe, 1, 1);
    Main* main = s.CreateObject("Main")->AddComponent<Main>();
    // Set while the batch is open, so that Main's creation step finds the folder when it builds
    // its lists.
    main->craftFolder = folder->transform();
    // eleven registrations arrive before Main's own creation step
    std::vector<GameObject*> stand;
    // Plain objects will do here, because firing depends on the number of entries and not on their
    // kind. The direct calls bring the list to 11, one short, and EndBatch then adds Main as the
    // twelfth.
    for (int i = 0; i < 11; ++i) main->AddReadySharedObject(s.CreateObject("Stand" + std::to_string(i)));
    EXPECT_FALSE(main->barrierFired());
    s.EndBatch();

    EXPECT_TRUE(main->barrierFired());
    EXPECT_EQ(main->sharedObjectsReadyList.back().get(), main);
    // The one item is the Axe in the Craft folder. If Main registered itself before building its
    // lists, the barrier would fire too early and the probe would see 0.
    EXPECT_EQ(probe->craftItemsSeen, 1u);  // the lists existed when the managers were told
}

TEST_F(BarrierFixture, FewerThanTwelveNeverFireAndMainSaysOnceWhichAreMissing) {
    Scene& s = engine.scene();
    s.BeginBatch();
    AddProbe("Probe");
    Main* main = s.CreateObject("Main")->AddComponent<Main>();
    s.CreateObject("UI")->AddComponent<UI>();
    s.CreateObject("Logger")->AddComponent<EarlyLogger>();  // a derived manager counts as its kind
    s.EndBatch();
    // Steps one frame fewer than the limit, so the single step after the check below is the one
    // that brings the report.
    for (int i = 1; i < Main::kStartupReportFrames; ++i) engine.Step();
    EXPECT_EQ(StartupReports(engine), 0u);  // the first frames may still bring managers
    engine.Step();
    // Further frames must not repeat the report.
    for (int i = 0; i < 20; ++i) engine.Step();
    EXPECT_FALSE(main->barrierFired());
    EXPECT_EQ(main->sharedObjectsReadyList.size(), 3u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(StartupReports(engine), 1u);
    // Main, UI and the logger are the three registered, and the nine names listed make up the rest
    // of the twelve.
    ExpectLogged("Main: the start-up has not happened after 3 frames: 3 of 12 managers registered; not registered: "
                 "ResourceManager, Tutorial, ExpeditionTransportManager, MaxSDKHandler, AdsHandler, SharedObjects, "
                 "ClickablesContainersHandler, ExpeditionHandler, SoundMusic.");
}

TEST_F(BarrierFixture, DebugModeSkipsTheLoadAndFreezesSaving) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "normal");
        EngineSettings settings;
        // Each pass gets a fresh folder, so files written in one cannot change what the other
        // finds.
        settings.dataDir = test::FreshDataDir("barrier");
        Engine e(settings);
        e.log().SetEcho(false);
        Scene& s = e.scene();
        // Has to be in place before EndBatch, when the start-up runs and the mode decides whether
        // to load.
        if (debug) s.settings()["debugMode"] = true;
        s.BeginBatch();
        auto* saving = s.CreateObject("SavingManager")->AddComponent<SavingManager>();
        Main* main = s.CreateObject("Main")->AddComponent<Main>();
        main->savingManager = saving;
        // a first start spawns a survivor at the lobby
        main->lobbyPoint = s.CreateObject("Lobby")->transform();
        GameObject* survivor = s.CreateTemplateObject("Survivor");
        survivor->AddComponent<TestCollector>();
        main->collectorPrefabsList.emplace_back(survivor);
        AddManagers(s);
        s.EndBatch();
        // a normal start reads the data folder (no file: a first start); debug reads nothing
        EXPECT_EQ(saving->path.empty(), debug);
        EXPECT_EQ(saving->dontSave, debug);
        // Set in both modes: a skipped load counts as complete as well.
        EXPECT_TRUE(saving->isSavingDataLoadComplete);
    }
}

TEST_F(BarrierFixture, ManagersAreSharedWhileTheyLive) {
    Scene& s = engine.scene();
    s.BeginBatch();
    s.CreateObject("Main")->AddComponent<Main>();
    AddManagers(s);
    s.EndBatch();
    ASSERT_TRUE(Logger::shared(engine));
    ASSERT_TRUE(UI::shared(engine));
    GameObject* loggerObject = Logger::shared(engine)->gameObject();
    // Destroy takes effect during the next frame, hence the step before the checks. UI must
    // survive, since losing one manager leaves the others shared.
    s.Destroy(loggerObject);
    engine.Step();
    EXPECT_FALSE(Logger::shared(engine));
    EXPECT_TRUE(UI::shared(engine));
}

/// Main, the eleven other managers and a probe, made together in `e`.
struct ProbedWorld {
    Main* main = nullptr;
    BarrierProbe* probe = nullptr;
};
// The probe keeps a pointer to `calls`, so the caller's list has to outlive the probe.
ProbedWorld BuildProbedWorld(Engine& e, std::vector<std::string>& calls) {
    e.log().SetEcho(false);
    Scene& s = e.scene();
    s.BeginBatch();
    ProbedWorld w;
    w.main = s.CreateObject("Main")->AddComponent<Main>();
    AddManagers(s);
    w.probe = s.CreateObject("Probe")->AddComponent<BarrierProbe>();
    w.probe->calls = &calls;
    s.EndBatch();
    return w;
}

TEST(ManagersPerEngine, ABehaviourKeepsItsOwnEnginesManagersWhenAnotherEngineRuns) {
    // Declared ahead of the engines and therefore destroyed after them, because the probes inside
    // point at these lists.
    std::vector<std::string> callsA, callsB;
    Engine a;
    ProbedWorld wa = BuildProbedWorld(a, callsA);
    auto b = std::make_unique<Engine>();  // made after A: the current engine from here on
    ProbedWorld wb = BuildProbedWorld(*b, callsB);
    // The steps alternate between the engines, so a lookup that went through the current engine
    // instead of the behaviour's own would mix up the managers.
    b->Step();
    a.Step();  // A's first frame: every behaviour's Start fills its references again
    b->Step();

    EXPECT_EQ(wa.probe->refsAtInit, 12);
    EXPECT_EQ(wb.probe->refsAtInit, 12);
    EXPECT_EQ(wa.main->sharedObjectsReadyList.size(), 12u);  // each barrier counted its own managers
    EXPECT_EQ(wb.main->sharedObjectsReadyList.size(), 12u);
    for (const ProbedWorld* w : {&wa, &wb}) {
        Engine& e = w->probe->engine();
        EXPECT_EQ(w->probe->main.get(), w->main);
        EXPECT_EQ(Main::shared(*w->probe), w->main);
        EXPECT_EQ(w->probe->resourceManager.get(), ResourceManager::shared(e));
        // Goes one step further: the manager's own reference to Main must stay within the same
        // engine too.
        EXPECT_EQ(w->probe->resourceManager->main.get(), w->main);
        EXPECT_EQ(w->probe->clickablesContainersHandler.get(), ClickablesContainersHandler::shared(e));
        EXPECT_EQ(&w->probe->sharedObjects->engine(), &e);
    }
    EXPECT_NE(ResourceManager::shared(a), ResourceManager::shared(*b));

    // B gone: A's managers stay as they were
    b.reset();
    a.Step();
    EXPECT_EQ(Main::shared(a), wa.main);
    EXPECT_EQ(wa.probe->resourceManager.get(), ResourceManager::shared(a));
}

TEST(Logger, WritesOnlyWhenEnabled) {
    Engine e;
    e.log().SetEcho(false);
    e.scene().CreateObject("Main")->AddComponent<Main>();
    Logger* logger = e.scene().CreateObject("Logger")->AddComponent<Logger>();
    // Logging is still off, so this call must leave isLogged false.
    logger->Log("SavingManager", "Saved");
    EXPECT_FALSE(logger->isLogged);
    logger->toggle = true;
    // Switching on takes two steps: set toggle, then call SetLogEnable, here by its name.
    EXPECT_TRUE(logger->CallMethod("SetLogEnable"));
    EXPECT_TRUE(logger->isLoggingEnable);
    logger->Log("SavingManager", "Loaded", "3 items");
    logger->Log("SavingManager", "Saved");
    EXPECT_TRUE(logger->isLogged);
    // The optional third argument follows the message after a colon; without it the line ends at
    // the message.
    EXPECT_TRUE(LogHas(e, "[SavingManager] Loaded: 3 items"));
    EXPECT_TRUE(LogHas(e, "[SavingManager] Saved"));
}

}  // namespace
}  // namespace ash
