// The save manager on the demo level: a first start, restarts from the file, the write
// moments and the backpack totals.
#include "PersistenceTestSupport.h"

#include "core/vocabulary/IResourceProducerExtention.h"
#include "core/vocabulary/SceneConventions.h"
#include "economy/ResourceManager.h"

namespace ash::test {
namespace {

Vector3 LobbyOf(Engine& e) { return MainOf(e)->lobbyPoint->position(); }

/// Survivors spawned by the game (under the survivors folder), not the placed crew.
std::vector<AbstractResourceCollector*> Spawned(Engine& e) {
    std::vector<AbstractResourceCollector*> out;
    // The order of the main list is kept, so the tests can take the first entry as the earliest
    // spawned. Null entries and survivors without a parent are skipped before the parent's name is
    // read.
    for (const auto& r : MainOf(e)->resourceCollectorsList)
        if (r && r->transform()->parent() && r->transform()->parent()->gameObject()->name() == "Survivors")
            out.push_back(r.get());
    return out;
}

TEST(FirstStart, OneSurvivorThreeMetresFromTheLobbyAndProducersOfferAtOnce) {
    TempDataDir dir("first-start");
    auto e = StartApp(dir.path, DemoLevel());
    // No frame is stepped by the test before these checks, so the load flags and the survivor must
    // be in place once the scene is loaded, and the position is read before the survivor can walk
    // off.
    SavingManager* s = SavingOf(*e);
    EXPECT_TRUE(LogHas(*e, "[SavingManager] FileExist:: False"));
    EXPECT_TRUE(s->isSavingDataLoadComplete);
    EXPECT_FALSE(s->dontSave);
    ASSERT_EQ(Spawned(*e).size(), 1u);
    const Vector3 at = Spawned(*e)[0]->transform()->position();
    // With a tolerance of 0.3, x may lie from 3.3 to 2.7 metres below the lobby's x.
    EXPECT_NEAR(at.x, LobbyOf(*e).x - 3.0f, 0.3f);
    EXPECT_NEAR(at.z, LobbyOf(*e).z, 0.3f);
    e->RunFor(0.2);
    EXPECT_FALSE(ResourceManager::shared(*e)->activeResourceProducersList.empty());
}

TEST(FirstStart, AFileWithAnEmptyCraftListAlsoSpawnsTheFirstSurvivor) {
    TempDataDir dir("empty-craft-list");
    // Only a survivor record goes in, so the file exists and loads while its craft list stays
    // empty. It has to be written before StartApp, as the file is read during the start.
    SavingData data;
    auto rec = std::make_shared<CollectorData>();
    rec->id = "kept";
    rec->isEnable = true;
    data.collectorDatasList->push_back(rec);
    WriteSave(dir.path, data);
    auto e = StartApp(dir.path, DemoLevel());
    EXPECT_TRUE(LogHas(*e, "[SavingManager] Loaded"));
    // the saved survivor and the first-start one
    ASSERT_EQ(Spawned(*e).size(), 2u);
    // The restored survivor comes before the newly spawned one in the list.
    EXPECT_EQ(*Spawned(*e)[0]->collectorData->id, "kept");
}

TEST(Restore, LevelsStocksSkillsAndSurvivorsComeBack) {
    TempDataDir dir("restore");
    // These outlive the first engine, which is destroyed at the end of the inner block, so the
    // second start has only the file to restore from.
    std::string firstId;
    size_t survivors = 0;
    {
        auto e = StartApp(dir.path, DemoLevel());
        e->RunFor(1.0);
        // The level is set directly, without crafting, so no craft event asks for a save and the
        // focus loss below accounts for the single write.
        Item(*e, "workbench")->level = 1;
        Item(*e, "partsStorage")->ReceiveResource(ResourceType::parts, 7.5f, false);
        Item(*e, "human")->ReceiveResource(ResourceType::food, 2.0f, false);
        ASSERT_EQ(Spawned(*e).size(), 1u);
        firstId = *Spawned(*e)[0]->collectorData->id;
        // This counts the whole list, placed crew included, whereas Spawned leaves the crew out. A
        // crew member restored as a second copy would raise this number.
        survivors = MainOf(*e)->resourceCollectorsList.size();
        e->SetFocus(false);
        // The count is checked with no frame in between, so losing focus has to write at once and
        // not through a timer.
        EXPECT_EQ(SavingOf(*e)->writeCount(), 1);
    }
    auto e = StartApp(dir.path, DemoLevel());
    EXPECT_TRUE(LogHas(*e, "[SavingManager] RecoverAllParameters_10"));
    EXPECT_EQ(Item(*e, "workbench")->level, 1);
    EXPECT_FLOAT_EQ(Stock(*e, "human", ResourceType::food), 2.0f);
    // the level-1 stock of the script is not there: only what was saved
    EXPECT_FLOAT_EQ(Stock(*e, "partsStorage", ResourceType::parts), 7.5f);
    // the restored survivor, no new first-start one, within 4 m of the lobby on each axis;
    // the placed crew takes its records back where it stands (not spawned a second time)
    EXPECT_EQ(MainOf(*e)->resourceCollectorsList.size(), survivors);
    ASSERT_EQ(Spawned(*e).size(), 1u);
    EXPECT_EQ(*Spawned(*e)[0]->collectorData->id, firstId);
    const Vector3 at = Spawned(*e)[0]->transform()->position();
    // The limit is the 4 m spread plus half a metre of slack.
    EXPECT_LE(std::abs(at.x - LobbyOf(*e).x), 4.5f);
    EXPECT_LE(std::abs(at.z - LobbyOf(*e).z), 4.5f);
}

TEST(Restore, WhatBackpacksCarriedAtTheSaveReachesTheStoragesAtTheNextStart) {
    TempDataDir dir("backpack");
    {
        auto e = StartApp(dir.path, DemoLevel());
        e->RunFor(0.5);
        // a survivor took 4 food and has not unloaded yet
        SavingOf(*e)->AddResourceToBackpack(ResourceType::food, 4.0f);
        e->SetFocus(false);
    }
    auto saved = ReadSave(dir.path);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->backpackCollectedResources->Find(ResourceType::food));
    EXPECT_FLOAT_EQ(*saved->backpackCollectedResources->Find(ResourceType::food), 4.0f);
    // The stock is taken from the file, not from the first engine, so the expected value is what
    // was saved plus the 4 from the backpacks. A missing foodStorage record gives -1.
    const float before = [&] {
        for (const auto& c : *saved->craftItemsList)
            if (c->id == "foodStorage") {
                // Entries of the same type are added up, so the result does not depend on food
                // having a single entry.
                float f = 0;
                for (const auto& x : *c->collectedList)
                    if (x.resourceType == ResourceType::food) f += x.count;
                return f;
            }
        return -1.0f;
    }();
    auto e = StartApp(dir.path, DemoLevel());
    e->Step();  // the first frame delivers
    EXPECT_FLOAT_EQ(Stock(*e, "foodStorage", ResourceType::food), before + 4.0f);
    EXPECT_TRUE(SavingOf(*e)->savingData->backpackCollectedResources->empty());
    // Saving again must store the emptied totals; if the 4 food stayed in the file, the next start
    // would deliver them a second time.
    e->SetFocus(false);
    EXPECT_TRUE(ReadSave(dir.path)->backpackCollectedResources->empty());
}

TEST(WriteMoments, TwoCraftsWithinThreeSecondsWriteTwice) {
    TempDataDir dir("two-crafts");
    auto e = StartApp(dir.path, DemoLevel());
    e->RunFor(1.0);
    SavingManager* s = SavingOf(*e);
    Main* m = MainOf(*e);
    // Crafts at 1 s and 2 s are due to be written at 4 s and 5 s. The checks fall at 4.5 s, with
    // one write, and at 5.5 s, with two, so the second craft neither delays nor replaces the first
    // one's write.
    m->OnItemCrafted.Raise(Item(*e, "axe"));
    e->RunFor(1.0);
    m->OnItemCrafted.Raise(Item(*e, "workbench"));
    e->RunFor(2.5);
    EXPECT_EQ(s->writeCount(), 1);  // the first, 3 s after its craft
    e->RunFor(1.0);
    EXPECT_EQ(s->writeCount(), 2);
    EXPECT_EQ(LogCount(*e, "[SavingManager] Saved"), 2);
    EXPECT_TRUE(LogHas(*e, "[SavingManager] CollectAllParameters_8"));
}

TEST(WriteMoments, QuittingWritesOnlyWhenTheLastWriteIsOlderThanFiveSeconds) {
    struct Case {
        double quitAfter;
        int writes;
    };
    // The expected count includes the focus-loss write: after 4 s the quit adds none, after 6 s it
    // adds a second.
    for (const Case c : {Case{4.0, 1}, Case{6.0, 2}}) {
        // Declared before the engine, so it is destroyed after it and the folder is removed only
        // once the engine is gone. Each pass therefore starts without a file.
        TempDataDir dir("quit");
        auto e = StartApp(dir.path, DemoLevel());
        e->RunFor(1.0);
        e->SetFocus(false);
        e->RunFor(c.quitAfter);
        e->Quit();
        EXPECT_EQ(SavingOf(*e)->writeCount(), c.writes) << "quit " << c.quitAfter << " s after the focus-loss save";
    }
}

TEST(WriteMoments, TheLoadingSceneNeverSavesOnFocusOrQuit) {
    TempDataDir dir("loading-scene");
    nlohmann::json doc = DemoLevel();
    // StartApp passes this value on as the scene's name; the content is still the demo level.
    doc["scene"] = "Loading Scene";
    auto e = StartApp(dir.path, doc);
    e->RunFor(7.0);
    e->SetFocus(false);
    e->Quit();
    EXPECT_EQ(SavingOf(*e)->writeCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.save()));
}

TEST(WriteMoments, DebugModeNeitherReadsNorWrites) {
    TempDataDir dir("debug");
    {
        auto e = StartApp(dir.path, DemoLevel());
        e->RunFor(0.5);
        // Level 1 goes into the file by a normal save. The debug start must then show 0, which
        // proves the file was not read, and the later level 2 must not reach it.
        Item(*e, "workbench")->level = 1;
        e->SetFocus(false);
    }
    nlohmann::json doc = DemoLevel();
    doc["settings"]["debugMode"] = true;
    auto e = StartApp(dir.path, doc);
    EXPECT_EQ(Item(*e, "workbench")->level, 0);
    EXPECT_TRUE(SavingOf(*e)->isSavingDataLoadComplete);
    const auto before = std::filesystem::last_write_time(dir.save());
    Item(*e, "workbench")->level = 2;
    e->SetFocus(false);
    e->Quit();
    EXPECT_EQ(std::filesystem::last_write_time(dir.save()), before);
    auto saved = ReadSave(dir.path);
    ASSERT_TRUE(saved);
    bool found = false;
    // Without the found flag, a file lacking the workbench record would skip the level check and
    // still pass.
    for (const auto& c : *saved->craftItemsList)
        if (c->id == "workbench") {
            found = true;
            EXPECT_EQ(c->level, 1);
        }
    EXPECT_TRUE(found);
}

TEST(Developer, DestroyDataDeletesTheFileAndTheLevelIndex) {
    TempDataDir dir("destroy");
    auto e = StartApp(dir.path, DemoLevel());
    e->RunFor(0.5);
    e->SetFocus(false);
    // The key is set first, so its absence afterwards shows that DestroyData removed it.
    e->preferences().SetInt("sceneIndex", 1);
    ASSERT_TRUE(std::filesystem::exists(dir.save()));
    ASSERT_TRUE(SavingOf(*e)->CallMethod("DestroyData"));
    EXPECT_FALSE(std::filesystem::exists(dir.save()));
    EXPECT_FALSE(e->preferences().HasKey("sceneIndex"));
    EXPECT_TRUE(LogHas(*e, "Saved Data Destroyed"));
}

TEST(NoDataFolder, NothingIsReadOrWrittenAndTheGameStillStarts) {
    // The engine is set up by hand because StartApp always sets a data folder; here dataDir keeps
    // its default. The types are registered before the scene is loaded, as StartApp does.
    RegisterAll();
    EngineSettings s;
    s.echoLog = false;
    Engine e(s);
    LoadScene(e, DemoLevel(), kDemo / "level1.scene.json");
    EXPECT_TRUE(SavingOf(e)->isSavingDataLoadComplete);
    EXPECT_TRUE(SavingOf(e)->dontSave);
    EXPECT_EQ(Spawned(e).size(), 1u);
    e.SetFocus(false);
    EXPECT_EQ(SavingOf(e)->writeCount(), 0);
}

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

/// A truck load put down in the town, holding 6 parts.
void PutDownLoad(Engine& e, const Vector3& at) {
    GameObject* tmpl = e.scene().GetTemplate("ExpeditionLoad");
    // A failed ASSERT returns from this helper only, and the calling test goes on; such asserts
    // need a function returning void.
    ASSERT_NE(tmpl, nullptr);
    GameObject* load = e.scene().Instantiate(tmpl, at, Quaternion::Euler(0, 0, 0));
    auto* ext = load->GetComponent<IResourceProducerExtention>();
    ASSERT_NE(ext, nullptr);
    CollectablesItemCount parts;
    parts.resourceType = ResourceType::parts;
    parts.count = 6;
    ext->SetResourceList({parts});
}

int ResourcePanels(Engine& e) {
    GameObject* folder = e.scene().FindByPath("Screen/GamePanels");
    int n = 0;
    // Each comparison adds 1 or 0, so only direct children with the name of an instantiated copy
    // are counted.
    for (Transform* t : folder->transform()->children()) n += t->gameObject()->name() == "ResourcePanel(Clone)";
    return n;
}

TEST(Restore, ARecreatedLoadGetsItsResourcePanelBackALittleLater) {
    // The two layers expect opposite results: one panel on layer 0 and none on the
    // single-collector layer.
    for (int layer : {0, kSingleCollectorLayer}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        TempDataDir dir("load-panel-" + std::to_string(layer));
        // the loads' template sits on the layer (what is recreated is a new copy of it)
        nlohmann::json doc = DemoLevel();
        // The same edited document serves both starts, so the load put down and the one recreated
        // from the file come from a template on the same layer.
        for (auto& t : doc["templates"])
            if (t["name"] == "ExpeditionLoad") t["layer"] = layer;
        {
            auto e = StartApp(dir.path, doc);
            e->RunFor(1.0);
            PutDownLoad(*e, {2, 0, 2});
            e->Step();
            e->SetFocus(false);
        }
        auto e = StartApp(dir.path, doc);
        // The panels are counted at 0.1 s and again at 0.4 s, on either side of the 0.2 s delay.
        e->RunFor(0.1);
        EXPECT_EQ(ResourcePanels(*e), 0) << "not before 0.2 s";
        e->RunFor(0.3);
        EXPECT_EQ(ResourcePanels(*e), layer == kSingleCollectorLayer ? 0 : 1);
    }
}

}  // namespace
}  // namespace ash::test
