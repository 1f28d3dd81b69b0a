// Saves that do not fit the scene, or that were tampered with: restored as far as they
// match, with a log line, never a crash; an unreadable file is kept aside.
#include "PersistenceTestSupport.h"

#include <fstream>

#include "producers/AbstractResourceProducer.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// Starts the demo level on saves it cannot take over as they stand and checks what came through.
// Each test prepares the file in a temporary folder of its own before StartApp, which restores it,
// and then compares items, producers, survivors and log lines with what was written. CraftRecord
// builds the craft item records, and Producer finds the scene object a producer record was meant
// for. The tests also run the game on after the start, so that leftovers of a bad record meet
// ordinary frames too.
std::shared_ptr<CraftItemData> CraftRecord(const std::string& id, int level,
                                           std::vector<CollectablesItemCount> list = {}) {
    auto r = std::make_shared<CraftItemData>();
    r->id = id;
    r->level = level;
    *r->collectedList = std::move(list);
    return r;
}

// Gives the first producer with this id, or null when the scene has none, so callers check the
// result before they use it.
AbstractResourceProducer* Producer(Engine& e, const std::string& id) {
    for (auto* p : e.scene().FindObjectsOfType<AbstractResourceProducer>(true))
        if (p->id == id) return p;
    return nullptr;
}

TEST(HostileSave, RecordsWithoutAMatchAreSkippedAndTheRestIsRestored) {
    TempDataDir dir("no-match");
    SavingData data;
    // The unknown id stands before the good one on purpose: restoring "workbench" shows that a
    // record without a match does not end the pass over the list.
    data.craftItemsList->push_back(CraftRecord("noSuchItem", 5));
    data.craftItemsList->push_back(CraftRecord("workbench", 1));
    auto st = std::make_shared<ResourceProducerState>();
    st->id = "noSuchProducer";
    st->producerType = ResourceProducerType::onScene;
    data.resourceProducersList->push_back(st);
    auto lc = std::make_shared<LootContainerState>();
    lc->id = "noSuchContainer";
    data.lootContainersList->push_back(lc);
    WriteSave(dir.path, data);
    auto e = StartApp(dir.path, DemoLevel());
    EXPECT_TRUE(SavingOf(*e)->isSavingDataLoadComplete);
    EXPECT_EQ(Item(*e, "workbench")->level, 1);
    e->RunFor(1.0);
}

TEST(HostileSave, RepeatedIdsNegativeAndNonFiniteAmountsAreRestoredSoundly) {
    TempDataDir dir("repeats");
    SavingData data;
    // Traced through the checks below: parts 3 + 2 give 5, while the negative building material
    // and the NaN food leave no entry, so one entry remains of four.
    data.craftItemsList->push_back(CraftRecord("partsStorage", 1,
                                               {{ResourceType::parts, 3.0f},
                                                {ResourceType::parts, 2.0f},
                                                {ResourceType::buildingMaterial, -5.0f},
                                                {ResourceType::food, std::numeric_limits<float>::quiet_NaN()}}));
    // Differs from the first record in level and amount, so either kind of mix-up would show:
    // level 3 if this one won, or 105 parts if the two were added up.
    data.craftItemsList->push_back(CraftRecord("partsStorage", 3, {{ResourceType::parts, 100.0f}}));
    data.craftItemsList->push_back(CraftRecord("axe", -2));
    data.collectorCraftData->craftLevel = -4;
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_shared<CollectorData>();
        c->id = "same";
        data.collectorDatasList->push_back(c);
    }
    auto bad = std::make_shared<CollectorData>();
    bad->prefabIndex = 99;  // no such template
    data.collectorDatasList->push_back(bad);
    // The order matters: the record with 2 comes first and is the one used, so the -1 of the
    // second must not reach the producer.
    for (float given : {2.0f, -1.0f}) {
        auto st = std::make_shared<ResourceProducerState>();
        st->id = "outskirtsRubble1";
        st->producerType = ResourceProducerType::onScene;
        st->isEnable = true;
        st->isVisible = true;
        st->level = 1;
        st->resourceGiven->Set(ResourceType::buildingMaterial, given);
        data.resourceProducersList->push_back(st);
    }
    data.backpackCollectedResources->Set(ResourceType::food, -3.0f);
    WriteSave(dir.path, data);

    nlohmann::json doc = DemoLevel();
    // Changed in the document before the start, so that the Outskirts root is already active when
    // the save is applied.
    SetRootActive(doc, "Outskirts", true);
    auto e = StartApp(dir.path, doc);
    // the first record of an id wins; amounts of a type are added; bad amounts dropped
    EXPECT_EQ(Item(*e, "partsStorage")->level, 1);
    EXPECT_FLOAT_EQ(Stock(*e, "partsStorage", ResourceType::parts), 5.0f);
    EXPECT_EQ(Item(*e, "partsStorage")->collectedList.size(), 1u);
    EXPECT_TRUE(LogHas(*e, "craft item id \"partsStorage\" saved twice"));
    EXPECT_EQ(Item(*e, "axe")->level, 0);
    EXPECT_EQ(SavingOf(*e)->savingData->collectorCraftData->craftLevel, 0);
    // two survivors with one id: both come, the second with an id of its own
    std::vector<std::string> ids;
    // Both the survivor and its id can be null; such entries are left out instead of being
    // dereferenced.
    for (const auto& r : MainOf(*e)->resourceCollectorsList)
        if (r && r->collectorData && r->collectorData->id) ids.push_back(*r->collectorData->id);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "same"), 1);
    EXPECT_TRUE(LogHas(*e, "survivor id \"same\" saved twice"));
    ExpectLogged("SpawnRandomCollector: no survivor template 99 (there are 1)");
    // one scene producer, two records: the first is used, the second skipped
    AbstractResourceProducer* rubble = Producer(*e, "outskirtsRubble1");
    ASSERT_TRUE(rubble);
    EXPECT_FLOAT_EQ(rubble->resourceGiven[ResourceType::buildingMaterial], 2.0f);
    EXPECT_TRUE(LogHas(*e, "more producer records with id \"outskirtsRubble1\""));
    // One more frame runs before the log is searched for the backpack's -3 food.
    e->Step();
    EXPECT_TRUE(LogHas(*e, "backpack total of food"));
    e->RunFor(2.0);
}

TEST(HostileSave, AnUnreadableFileIsKeptAsideAndTheGameStartsAnew) {
    ExpectLogged("Save file unreadable, starting a new game: ");
    TempDataDir dir("unreadable");
    {
        // Writes plain text straight to the save path, since WriteSave would produce a readable
        // file. The block closes the stream, so the bytes are on disk before the app starts.
        std::ofstream out(dir.save(), std::ios::binary);
        out << "not a save file at all";
    }
    auto e = StartApp(dir.path, DemoLevel());
    EXPECT_TRUE(SavingOf(*e)->isSavingDataLoadComplete);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "SavedData.corrupt"));
    EXPECT_TRUE(LogHas(*e, "Save file unreadable"));
    // the first start's survivor, and the next save is a good file beside the kept one
    e->RunFor(0.5);
    // Losing the focus makes the app save, which gives the next line a file to read.
    e->SetFocus(false);
    EXPECT_TRUE(ReadSave(dir.path));
    // Checked again after that save, because writing the new file must neither replace nor remove
    // the one set aside.
    EXPECT_TRUE(std::filesystem::exists(dir.path / "SavedData.corrupt"));
}

}  // namespace
}  // namespace ash::test
