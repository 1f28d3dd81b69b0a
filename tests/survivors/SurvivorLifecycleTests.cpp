// Survivors coming into the game (spawning, the first survivor of a new game, enabling),
// small containers and loot sounds, handing work back, and the dump.

#include <gtest/gtest.h>

#include <regex>

#include "SurvivorTestSupport.h"
#include "survivors/FirstStartSurvivorSpawner.h"

namespace ash {
namespace {

using namespace test;

/// A survivor template in the template store, registered with Main.
GameObject* SurvivorTemplate(SurvivorWorld& w, const std::string& name) {
    Scene& sc = w.engine->scene();
    GameObject* t = sc.CreateTemplateObject(name);
    t->AddComponent<NavMeshAgent>();
    t->AddComponent<CapsuleCollider>();
    t->AddComponent<Animator>()->controller = w.controller;
    auto* h = t->AddComponent<HumanCollector>();
    // Every template made in one world shares the same collectorSO, so a change to it through one
    // survivor shows in the others.
    h->SOData = w.collectorSO;
    // Set to true here, so a survivor spawned from a record with isEnable false shows that the
    // record's value wins over the template's.
    h->isEnable = true;
    h->isNeedSave = true;
    // The order of these calls matters to the tests: prefabIndex counts along this list, so with
    // Man added before Woman, 0 means Man and 1 means Woman.
    w.main->collectorPrefabsList.emplace_back(t);
    return t;
}

// Accepts only lower-case hex digits grouped 8-4-4-4-12; capitals, braces or extra characters
// fail. The pattern is static, so it is compiled once.
bool IsGuid(const std::string& s) {
    static const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(s, guid);
}

// Two templates are registered so that the second spawn can be told from the first by its
// prefabIndex, going from 0 to 1.
TEST(SpawnTest, ANewSurvivorGetsAnIdAndWalksToTheLobby) {
    SurvivorWorld w;
    SurvivorTemplate(w, "Man");
    SurvivorTemplate(w, "Woman");
    w.Finish();
    // A null record stands for a survivor that was never saved: the spawn makes collectorData
    // itself and fills in the index and the id.
    GameObject* go = w.main->SpawnRandomCollector({10, 0, 10}, nullptr, "");
    ASSERT_TRUE(go);
    auto* h = go->GetComponent<HumanCollector>();
    EXPECT_EQ(h->collectorData->prefabIndex, 0);
    // The id is optional and is dereferenced on the next lines, so a missing one has to end the
    // test here.
    ASSERT_TRUE(h->collectorData->id);
    EXPECT_TRUE(IsGuid(*h->collectorData->id)) << *h->collectorData->id;
    EXPECT_EQ(h->main.get(), w.main);  // references taken at the spawn, before its first frame
    EXPECT_FALSE(h->isBusy);
    w.Run(6.0);
    EXPECT_EQ(h->agentTarget.get(), w.lobby->transform());
    EXPECT_LT(FlatDistance(go->transform()->position(), w.lobby->transform()->position()), 3.0f);
    // the second one takes the second template and its own id
    auto* h2 = w.main->SpawnRandomCollector({10, 0, 10}, nullptr, "")->GetComponent<HumanCollector>();
    EXPECT_EQ(h2->collectorData->prefabIndex, 1);
    EXPECT_NE(*h2->collectorData->id, *h->collectorData->id);
}

TEST(SpawnTest, ARestoredSurvivorKeepsItsRecord) {
    SurvivorWorld w;
    SurvivorTemplate(w, "Man");
    SurvivorTemplate(w, "Woman");
    w.Finish();
    for (bool enabled : {true, false}) {
        auto record = std::make_shared<CollectorData>();
        record->prefabIndex = 1;
        // Both values are tried because the flag must reach the component from the record,
        // whichever way it is set.
        record->isEnable = enabled;
        record->id = "4f1c2a7e-0000-4000-8000-000000000001";
        GameObject* go = w.main->SpawnRandomCollector({4, 0, 4}, record, "");
        auto* h = go->GetComponent<HumanCollector>();
        // Comparing shared pointers checks identity: the survivor holds the very record passed in,
        // not a copy with equal fields, so what it changes later shows in that record.
        EXPECT_EQ(h->collectorData, record);
        EXPECT_EQ(h->isEnable, enabled);
        EXPECT_EQ(*h->collectorData->id, "4f1c2a7e-0000-4000-8000-000000000001");
        // The spawn turns the survivor to face 180 degrees about the y axis; the tolerance allows
        // for rounding on the way through a quaternion.
        EXPECT_NEAR(go->transform()->eulerAngles().y, 180.0f, 0.01f);
        w.Run(0.5);
        EXPECT_FALSE(h->agentTarget);  // not sent anywhere (until it reports idle)
    }
    // a saved record without an id gets one
    auto blank = std::make_shared<CollectorData>();
    // The survivor keeps the caller's record, so the new id can be read back through blank itself.
    auto* h = w.main->SpawnRandomCollector({4, 0, 4}, blank, "")->GetComponent<HumanCollector>();
    ASSERT_TRUE(blank->id);
    EXPECT_TRUE(IsGuid(*blank->id));
    EXPECT_EQ(h->collectorData, blank);
}

TEST(FirstStartTest, AnEmptySceneGetsOneSurvivorAtTheLobby) {
    for (bool hasSurvivor : {false, true}) {
        SCOPED_TRACE(hasSurvivor);
        SurvivorWorld w;
        SurvivorTemplate(w, "Man");
        // The survivor must exist before Finish, because that is when the spawner looks at the
        // scene and decides.
        if (hasSurvivor) w.Survivor("Old", {5, 0, 5});
        auto* spawner = w.Object("FirstStart", {0, 0, 0})->AddComponent<FirstStartSurvivorSpawner>();
        w.Finish();  // the barrier fires with the creation steps
        EXPECT_TRUE(spawner->isChecked);
        // One survivor is expected in both rounds: the spawner adds one to an empty scene and none
        // beside Old. The size is asserted because element 0 is read next.
        ASSERT_EQ(w.main->resourceCollectorsList.size(), 1u);
        AbstractResourceCollector* c = w.main->resourceCollectorsList[0].get();
        if (hasSurvivor) {
            EXPECT_EQ(c->gameObject()->name(), "Old");
        } else {
            EXPECT_EQ(c->transform()->parent(), w.survivorsFolder->transform());
            const Vector3 expected = w.lobby->transform()->position() + Vector3(-3, 0, 0);
            EXPECT_LT(FlatDistance(c->transform()->position(), expected), 0.2f);  // one frame of walking
        }
    }
}

TEST(EnableTest, AWaitingSurvivorIsEnabledOnce) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Recruit", {0, 0, 0});
    // Cleared before Finish, so that the survivor goes through its creation steps as one still
    // waiting to be enabled.
    h->isEnable = false;
    w.Finish();
    auto* capsule = h->GetComponent<CapsuleCollider>();
    // The call sets the flag on the component and on the record alike, and switches the capsule
    // collider off.
    h->SetEnable();
    EXPECT_TRUE(h->isEnable);
    EXPECT_TRUE(h->collectorData->isEnable);
    EXPECT_FALSE(capsule->enabled);
    // Switched back on by hand as a marker: if the second SetEnable ran its steps again, it would
    // switch the collider off and the last check would fail.
    capsule->enabled = true;
    h->gameObject()->SendMessage("SetEnable");  // as the scene binds it
    EXPECT_TRUE(capsule->enabled);               // already enabled: nothing more happens
}

TEST(LootTest, SmallContainersAreTalliedNotCarried) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Looter", {0, 0, 0});
    auto* box = w.Producer<SurvSmallContainer>("Box", {4, 0, 0}, ResourceType::food, 5, 1, CollectAnimationType::Looting,
                                               2, 0.5f);
    // The place in the list decides the role: opening loop, opened, looting loop. Only the third
    // is expected among the loops logged below.
    box->sounds = {SoundType::openingHeap, SoundType::openHeapFinished, SoundType::bagLooting};
    auto* item = w.Item("Kitchen", ResourceType::farm, 0, {0, 0, 6});
    item->SOData->itemsList.push_back(Need(ResourceType::food, 5));
    w.Finish();
    auto* sound = w.Object("Sounds", {0, 0, 0})->AddComponent<SoundLog>();
    h->soundMusic = Ref<ISoundMusic>(sound);
    w.Order(item);
    w.RunUntil([&] { return box->resourceGiven[ResourceType::food] >= 5.0f; }, 20.0);
    // The producer's count reaches 5 before the survivor has necessarily dealt with the last
    // portion; this short run lets the tally and the last sound stop follow.
    w.Run(0.1);
    // portions of 2, 2 and the last 1: spilled as loot (here: lost), none in the backpack
    EXPECT_FLOAT_EQ(box->resourceGiven[ResourceType::food], 5.0f);
    // The three portions are merged by type: 2 + 2 + 1 gives one entry of 5, not three entries.
    ASSERT_EQ(h->tempCollectedList.size(), 1u);
    EXPECT_FLOAT_EQ(h->tempCollectedList[0].count, 5.0f);
    EXPECT_FLOAT_EQ(h->backpackCollectedCount, 0.0f);
    // the looting loop ran while it took, and stopped at each answer
    int starts = 0, stops = 0;
    for (const auto& [type, play] : sound->loops) {
        EXPECT_EQ(type, SoundType::bagLooting);
        (play ? starts : stops)++;
    }
    // Taking 5 in portions of 2 needs three takes (2, 2, 1), and each one starts and stops the
    // loop once.
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(stops, 3);
}

TEST(LootTest, LoopSoundsNeedTheirEntries) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Looter", {0, 0, 0});
    auto* car = w.Producer<SurvLootProducer>("Car", {4, 0, 0}, ResourceType::parts, 10);
    w.Finish();
    auto* sound = w.Object("Sounds", {0, 0, 0})->AddComponent<SoundLog>();
    h->soundMusic = Ref<ISoundMusic>(sound);
    struct Case {
        std::vector<SoundType> entries;
        size_t openingLoops, lootingLoops;
    };
    // With two entries there is an opening loop but no looting loop, since the third place is
    // empty; with none, both calls stay silent.
    for (const Case& k : {Case{{}, 0, 0}, Case{{SoundType::openingCar, SoundType::openCarFinished}, 1, 0},
                          Case{{SoundType::openingCar, SoundType::openCarFinished, SoundType::containerLooting}, 1, 1}}) {
        // The log only grows, so it is emptied before each call to count that call's loops alone.
        sound->loops.clear();
        car->sounds = k.entries;
        h->StartStopOpeningLootContainer(car, true);
        EXPECT_EQ(sound->loops.size(), k.openingLoops);
        sound->loops.clear();
        h->StartStopLootingContainer(car, true);
        // Asserted rather than expected, because the first element is read below when a loop is
        // due.
        ASSERT_EQ(sound->loops.size(), k.lootingLoops);
        if (k.lootingLoops) {
            EXPECT_EQ(sound->loops[0], std::make_pair(SoundType::containerLooting, true));
        }
    }
}

TEST(LootTest, SurvivorsStandAroundTheOpenPoint) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Looter", {0, 0, 0});
    auto* car = w.Producer<SurvLootProducer>("Car", {10, 0, 0}, ResourceType::parts, 10, 1, CollectAnimationType::PickUp,
                                             1, 0.5f, 1.5f);
    GameObject* door = w.Object("Door", {10, 0, 4}, car->transform());
    car->openPoint = door->transform();
    w.Finish();
    // The car's own transform is passed in, yet the distance is measured from the door: a set
    // openPoint replaces the container's centre, and a circle around the car would fail here.
    const Vector3 p = h->CalculateCirclePoint(car->transform(), 1.5f);
    EXPECT_NEAR(FlatDistance(p, door->transform()->position()), 1.5f, 1e-4f);
    EXPECT_TRUE(h->isCirclePointResolved);
}

TEST(MoveOrderTest, GoingToOpenAContainerTheToolIsInHandAtOnce) {
    for (bool crowbarInStore : {true, false}) {
        SCOPED_TRACE(crowbarInStore);
        SurvivorWorld w;
        HumanCollector* h = w.Survivor("Opener", {0, 0, 0});
        // The crowbar and its store stand more than 20 m from the survivor, and no time runs
        // between the order and the check, so the tool cannot have been fetched on foot.
        auto* crowbar = w.Item<SurvToolItem>("Crowbar", ResourceType::crowbar, 1, {20, 0, -20});
        StuffStorage* tools = w.Storage("ToolStore", ResourceType::buildingInstruments, {ResourceType::crowbar}, {20, 0, -15});
        auto* car = w.Producer<SurvLootProducer>("Car", {8, 0, 0}, ResourceType::parts, 10);
        // The need for a level 1 crowbar sits on the container's first item; the order itself
        // names no tool.
        car->SOData->itemsList[0].needResource = std::make_shared<NeedResource>(Need(ResourceType::crowbar, 1));
        car->SOData->itemsList[0].needResource->needResourceLevel = 1;
        GameObject* door = w.Object("Door", {8, 0, 2}, car->transform());
        w.Finish();
        if (crowbarInStore) tools->ReceiveResource(ResourceType::crowbar, 1, true);
        auto task = std::make_shared<CollectResourceTask>();
        task->collectorActionType = CollectorActionType::move;
        task->needCollectorsCount = 1;
        task->target = door->transform();  // a part of the container: it is found above
        w.scheduler->CreateMoveTask(task);
        EXPECT_EQ(h->tool.get(), crowbarInStore ? crowbar : nullptr);
        // Without a crowbar in the store the survivor holds no tool and shows the child named
        // unacceptable instead.
        const std::string shown = crowbarInStore ? "crowbar" : "unacceptable";
        // Checks every child both ways: the expected one is active and all the others are hidden.
        for (Transform* t : h->toolsFolder->children())
            EXPECT_EQ(t->gameObject()->activeSelf(), t->gameObject()->name() == shown) << t->gameObject()->name();
        EXPECT_EQ(h->collectorActionType, CollectorActionType::move);
        EXPECT_TRUE(h->isBusy);
        EXPECT_FALSE(h->agentTarget);  // the walk starts a tenth of a second later
        w.Run(0.15);
        EXPECT_EQ(h->agentTarget.get(), door->transform());
    }
}

TEST(HandBackTest, ALeavingSurvivorHandsBackAfterItsUnload) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Leaver", {0, 0, 0});
    w.Producer("Heap", {6, 0, 0}, ResourceType::buildingMaterial, 50, 1, CollectAnimationType::Chop);
    auto* item = w.Item("Wall", ResourceType::generator, 0, {0, 0, 6});
    item->SOData->itemsList.push_back(Need(ResourceType::buildingMaterial, 8));  // portions 5 and 3
    w.Finish();
    auto task = w.Order(item);
    // Set after the order is given, so the survivor is already on the job; it still brings its
    // first portion before it leaves.
    h->isNeedReturnCollectTasks = true;
    w.RunUntil([&] { return item->GetAlreadyCollectedResource(ResourceType::buildingMaterial) > 0.0f; }, 30.0);
    w.Run(0.05);
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(ResourceType::buildingMaterial), 5.0f);
    // it left the order; its reports went to the scheduler without an assignment
    for (const auto& c : task->collectorsList) EXPECT_NE(c.get(), h);
    // Of the 8 needed, 5 were delivered, so the queue holds a single entry with the remaining 3
    // for another survivor to take.
    ASSERT_EQ(task->needCollectablesQueue.size(), 1u);
    EXPECT_FLOAT_EQ(task->needCollectablesQueue.front().count, 3.0f);
}

TEST(DumpTest, ShowsTheJob) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Worker", {1, 0, 2});
    w.Producer("Heap", {8, 0, 0}, ResourceType::buildingMaterial, 50);
    auto* item = w.Item("Bench", ResourceType::workbench, 0, {0, 0, 8});
    item->SOData->itemsList.push_back(Need(ResourceType::buildingMaterial, 4));
    w.Finish();
    // Replaces the id after the creation steps, so that the dump can be compared with a fixed
    // text.
    h->collectorData->id = "id-1";
    w.Order(item);
    // Stops in the middle of the work, with at least 1 of the 4 in the backpack. Later the
    // survivor would be unloading, and the action, producer and target below would no longer
    // match.
    w.RunUntil([&] { return h->backpackCollectedCount >= 1.0f; }, 20.0);
    nlohmann::json d;
    h->DumpState(d);
    EXPECT_EQ(d["id"], "id-1");
    EXPECT_EQ(d["prefabIndex"], 0);
    EXPECT_EQ(d["collectorActionType"], "collect");
    EXPECT_EQ(d["managerParams"]["collectorActionType"], "collect");
    // The item is dumped with its Craft/ prefix, while the producer and the target appear by
    // object name alone.
    EXPECT_EQ(d["managerParams"]["item"], "Craft/Bench");
    EXPECT_EQ(d["requiredList"][0]["resourceType"], "buildingMaterial");
    EXPECT_EQ(d["backpackCollectedResource"], "buildingMaterial");
    // A lower bound, as the run may stop on any count from 1 upwards.
    EXPECT_GE(d["backpackCollectedCount"].get<float>(), 1.0f);
    EXPECT_EQ(d["isBusy"], true);
    EXPECT_EQ(d["resourceProducer"], "Heap");
    EXPECT_EQ(d["agentTarget"], "Heap");
    EXPECT_EQ(d["circlePoint"].size(), 3u);
    EXPECT_EQ(d["position"].size(), 3u);
}

}  // namespace
}  // namespace ash
