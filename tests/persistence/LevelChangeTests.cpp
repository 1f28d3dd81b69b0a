// The level change: the next index, the record carried into the next level, and the
// demo game played through its loading scene into level 1 with the carried state.
#include "PersistenceTestSupport.h"

#include <fstream>

#include "content/Runner.h"
#include "core/SceneLoader.h"
#include "craft/CraftItemsLevelToNewSceneTranslation.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"

namespace ash::test {
namespace {

/// Every scene of the build is the demo level.
class DemoLevels : public SceneSource {
public:
    bool Has(const std::string&) const override { return true; }
    // The scene name is ignored and the last argument left untouched, as this build has no way to
    // report a failure.
    bool Build(Engine& e, const std::string&, std::string&) override {
        LoadScene(e, DemoLevel(), kDemo / "level1.scene.json");
        return true;
    }
};

TEST(EndLevel, TheIndexAdvancesAndWrapsByTheNumberOfScenesInTheBuild) {
    // "scenes" counts the loading scene too, so there are scenes - 1 levels and the next index is
    // (from + 1) % (scenes - 1). With 4 scenes, from 2 gives 3 % 3 = 0 and from 0 gives 1; with 2
    // scenes, from 0 gives 1 % 1 = 0.
    struct Case {
        int scenes, from, to;
    };
    // a loading scene and 3 levels: level 2 goes to 0; one level reloads level 0
    for (const Case c : {Case{4, 2, 0}, Case{4, 0, 1}, Case{2, 0, 0}, Case{3, 1, 0}, Case{3, 0, 1}}) {
        TempDataDir dir("index");
        auto e = StartApp(dir.path, DemoLevel());
        std::vector<std::string> names{"Loading Scene"};
        for (int i = 0; i + 1 < c.scenes; ++i) names.push_back("Scene_" + std::to_string(i));
        e->SetBuildScenes(names, std::make_shared<DemoLevels>());
        e->preferences().SetInt("sceneIndex", c.from);
        e->RunFor(0.5);
        MainOf(*e)->EndLevel();
        // The default of -1 keeps a missing preference from passing as level 0.
        EXPECT_EQ(e->preferences().GetInt("sceneIndex", -1), c.to) << c.scenes << " scenes, from " << c.from;
        // EndLevel only requests the load. No frame is stepped after it, so the request is still
        // pending and its scene name can be read.
        ASSERT_TRUE(e->pendingSceneLoad());
        EXPECT_EQ(e->pendingSceneLoad()->sceneName(), "Scene_" + std::to_string(c.to));
    }
}

TEST(CarryOverTable, TheFirstRowOfATypeCountsAndAnItemWithoutARowKeepsNothing) {
    TempDataDir dir("table");
    nlohmann::json doc = DemoLevel();
    for (auto& o : doc["objects"])
        if (o["name"] == "LevelCarryOver")
            o["components"][0]["fields"]["craftItemsLevels"] = {{{"type", "axe"}, {"level", 1}},
                                                                 {{"type", "axe"}, {"level", 4}}};
    auto e = StartApp(dir.path, doc);
    auto* t = e->scene().FindObjectOfType<CraftItemsLevelToNewSceneTranslation>();
    ASSERT_TRUE(t);
    // Would be 4 if a later row replaced an earlier one.
    EXPECT_EQ(t->GetCraftItemLevel("axe"), 1);
    // An item without a row and an id that is unknown altogether give the same 0, so the result
    // does not tell them apart.
    EXPECT_EQ(t->GetCraftItemLevel("workbench"), 0);
    EXPECT_EQ(t->GetCraftItemLevel("noSuchItem"), 0);
}

/// The demo game on a data folder of its own, stepped frame by frame.
struct DemoGame {
    // Has to stay above runner: members are built in this order, and runner's options read
    // dir.path. They are destroyed in reverse, so the folder outlives the engine that writes to
    // it.
    TempDataDir dir;
    Runner runner;
    explicit DemoGame(const std::string& name) : dir(name), runner(Options(dir.path)) { runner.Load(); }
    static RunOptions Options(const std::filesystem::path& data) {
        RunOptions o;
        o.scene = kDemo / "game.json";
        o.dataDir = data;
        o.quiet = true;
        return o;
    }
    Engine& e() { return runner.engine(); }
    /// Steps until `name` runs and has had its first frame.
    void RunUntilScene(const std::string& name) {
        // Waits for the name and for the end of any pending load, and gives up after 200 frames so
        // that a load that never finishes cannot hang the test.
        for (int i = 0; i < 200 && (e().scene().name() != name || e().pendingSceneLoad()); ++i) e().Step();
        // An ASSERT leaves only this helper; the calling test carries on after a failure here.
        ASSERT_EQ(e().scene().name(), name);
        e().RunFor(0.5);
    }
};

TEST(DemoGame, TheLoadingSceneLoadsTheSavedLevelInAFixedNumberOfFramesWithItsProgress) {
    DemoGame g("loading");
    EXPECT_EQ(g.e().scene().name(), "Loading Scene");
    // Taken before the scene changes and still read after it, which works because the loader's
    // object is carried over.
    auto* loader = g.e().scene().FindObjectOfType<SceneLoader>();
    ASSERT_TRUE(loader);
    std::vector<float> progress;
    long long frames = 0;
    while (g.e().scene().name() == "Loading Scene" && frames < 100) {
        g.e().Step();
        ++frames;
        progress.push_back(loader->progress);
    }
    EXPECT_EQ(g.e().scene().name(), "Scene_0");
    // one frame before the load starts, then the fixed number of loading frames
    EXPECT_EQ(frames, 1 + Engine::kSceneLoadFrames);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The loader takes over the finished operation's progress in a frame of its own, so one more
    // is stepped before the final value is read.
    g.e().Step();
    // About 1.11: the value is scaled by 0.9 and ends above 1, so code that displays it has to
    // allow for that.
    EXPECT_FLOAT_EQ(loader->progress, 1.0f / 0.9f);
    EXPECT_TRUE(loader->operation->isDone());
    // the loader's object survives the change; the level's managers are there
    EXPECT_TRUE(g.e().scene().FindObjectOfType<SceneLoader>());
    EXPECT_TRUE(MainOf(g.e()));
}

TEST(DemoGame, EndingLevel0CarriesSurvivorsCraftLevelsTheTrainAndTheSwitches) {
    DemoGame g("carry");
    g.RunUntilScene("Scene_0");
    Engine& e = g.e();
    SavingManager* s = SavingOf(e);
    // Levels and stock are set to values that the carried record must change or keep: bmStorage
    // goes from 2 to 1 and loses its 10 building material, axe stays at 1, and workbench drops
    // from 1 to 0.
    Item(e, "bmStorage")->level = 2;
    Item(e, "axe")->level = 1;
    Item(e, "workbench")->level = 1;
    Item(e, "bmStorage")->ReceiveResource(ResourceType::buildingMaterial, 10.0f, false);
    ASSERT_TRUE(Tutorial::shared(e));
    Tutorial::shared(e)->step = 5;
    s->savingData->isSoundOn = false;
    size_t group = 0;
    for (const auto& r : MainOf(e)->resourceCollectorsList)
        if (r && r->isNeedSave) ++group;
    // Without a survivor to carry, the comparison of ids further down would pass on two empty
    // lists.
    ASSERT_GT(group, 0u);
    const int writesBefore = s->writeCount();

    MainOf(e)->EndLevel();
    EXPECT_EQ(s->writeCount(), writesBefore + 2);  // the reset and the carried record
    EXPECT_TRUE(s->dontSave);
    // Losing the focus normally saves. Here dontSave has to hold that back, or the ended level's
    // state would overwrite the record just prepared for the next one.
    e.SetFocus(false);  // the old scene writes nothing more
    EXPECT_EQ(s->writeCount(), writesBefore + 2);

    auto saved = ReadSave(g.dir.path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->tutorialStep, 5);
    EXPECT_FALSE(saved->isSoundOn);
    std::map<std::string, std::shared_ptr<CraftItemData>> byId;
    for (const auto& c : *saved->craftItemsList) byId[*c->id] = c;
    EXPECT_EQ(byId.at("bmStorage")->level, 1);
    EXPECT_TRUE(byId.at("bmStorage")->collectedList->empty());
    EXPECT_EQ(byId.at("axe")->level, 1);
    EXPECT_EQ(byId.at("workbench")->level, 0);  // no row in the table
    // This test never touched trainStorage; its level and the 8 wheels are put into the record by
    // the level change itself.
    EXPECT_EQ(byId.at("trainStorage")->level, 1);
    ASSERT_EQ(byId.at("trainStorage")->collectedList->size(), 1u);
    EXPECT_EQ(byId.at("trainStorage")->collectedList->at(0).resourceType, ResourceType::trainWheel);
    EXPECT_FLOAT_EQ(byId.at("trainStorage")->collectedList->at(0).count, 8.0f);
    std::vector<std::string> carried;
    // Keeps the order of the record, because the list is later compared element by element with
    // the survivors of the next level.
    for (const auto& c : *saved->collectorDatasList) carried.push_back(*c->id);
    ASSERT_EQ(carried.size(), group);

    g.RunUntilScene("Scene_1");
    // From here the managers are looked up again through e1; s was fetched in the level that has
    // ended.
    Engine& e1 = g.e();
    EXPECT_EQ(Item(e1, "bmStorage")->level, 1);
    EXPECT_EQ(Item(e1, "workbench")->level, 0);
    EXPECT_EQ(Item(e1, "trainStorage")->level, 1);
    EXPECT_FLOAT_EQ(Stock(e1, "trainStorage", ResourceType::trainWheel), 8.0f);
    std::vector<std::string> there;
    for (const auto& r : MainOf(e1)->resourceCollectorsList)
        if (r) there.push_back(*r->collectorData->id);
    EXPECT_EQ(there, carried);
    EXPECT_EQ(SavingOf(e1)->savingData->tutorialStep, 5);
    EXPECT_FALSE(SoundMusic::shared(e1)->IsSoundOn());
    // The block on saving ends with the old level, so the new one can write its own progress.
    EXPECT_FALSE(SavingOf(e1)->dontSave);

    // ending level 1 of 2 goes back to level 0 and carries no survivor
    MainOf(e1)->EndLevel();
    EXPECT_EQ(e1.preferences().GetInt("sceneIndex", -1), 0);
    EXPECT_TRUE(ReadSave(g.dir.path)->collectorDatasList->empty());
    EXPECT_EQ(ReadSave(g.dir.path)->tutorialStep, 5);
}

TEST(DemoGame, ASecondRunOnTheSameDataFolderStartsFromTheFileTheFirstWrote) {
    TempDataDir dir("second-run");
    // The script lies in the data folder, so it is removed together with the save.
    const std::filesystem::path script = dir.path / "raise.json";
    {
        std::ofstream out(script);
        // Applied at 2 seconds of a 4 second run, which leaves the change in place well before the
        // save at the end.
        out << R"([{"at": 2, "action": "set", "object": "Craft/Workbench", "component": "SimpleCraftItem",
                    "field": "level", "value": 1}])";
    }
    {
        RunOptions o = DemoGame::Options(dir.path);
        o.script = script;
        o.seconds = 4;
        // Lives in this block only, so the first game is gone before the second opens the same
        // folder.
        Runner r(o);
        r.Load();
        r.Run();  // its end is the app quitting, which saves
        EXPECT_TRUE(r.engine().hasQuit());
        EXPECT_EQ(Item(r.engine(), "workbench")->level, 1);
    }
    ASSERT_TRUE(ReadSave(dir.path));
    // These options carry no script, so a workbench at level 1 can only come from the file.
    RunOptions o = DemoGame::Options(dir.path);
    o.seconds = 2;
    Runner r(o);
    r.Load();
    r.Run();
    ASSERT_EQ(r.engine().scene().name(), "Scene_0");
    EXPECT_EQ(Item(r.engine(), "workbench")->level, 1);
}

}  // namespace
}  // namespace ash::test
