// The next job of a reporting survivor: the top unfinished order, move orders, storage
// filling from the producer pair list, handing work back.
#include <gmock/gmock.h>

#include "SchedulerTestSupport.h"
#include "content/Dump.h"
#include "economy/CollectResourceTask.h"
#include "economy/StorageResourceCollecting.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

class DispatchTest : public SchedScene {
protected:
    std::vector<std::pair<ResourceType, std::string>> Pairs() const {
        std::vector<std::pair<ResourceType, std::string>> out;
        for (const auto& [t, p] : rm->activeResourceProducersList)
            out.emplace_back(t, p ? p->gameObject()->name() : std::string("<destroyed>"));
        return out;
    }
};

// The top-priority order is a collect order whose portions are all handed out: a
// reporting survivor does not look at the lower order; it fills a storage (or idles).
TEST_F(DispatchTest, AnEmptyTopOrderBlocksLowerOrders) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SetCapacity(ResourceType::food, 2);
    SchedItem* top = AddItem("Top", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 4)}, 2);
    SchedItem* low = AddItem("Low", ResourceType::garage, {Need(ResourceType::buildingMaterial, 8)}, 1);
    StuffStorage* pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 10);
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    FakeCollector* c = AddCollector("C");
    AddProducer("Bush", ProducerSO("BushSO", 1, {Output(ResourceType::food, 1, 10, 1.0f)}));
    End();

    // the low order first, while nobody is free: its portions wait
    a->isBusy = b->isBusy = c->isBusy = true;
    auto lowTask = BuildCraftTask(low);
    rm->AddNewResourceTask(lowTask, nullptr);
    a->isBusy = false;
    b->isBusy = false;
    auto topTask = BuildCraftTask(top);
    topTask->priority = 2;
    rm->AddNewResourceTask(topTask, nullptr);
    // A took the single portion; B got nothing; the order still wants a second survivor
    EXPECT_THAT(Required(a), ElementsAre(FloatEq(4)));
    EXPECT_TRUE(b->requiredList.empty());
    ASSERT_EQ(rm->uncomplectedTasksList.size(), 2u);
    EXPECT_THAT(QueueOf(lowTask), ElementsAre(FloatEq(4), FloatEq(4)));

    // C reports: the top order has no portion left, so C fills the pantry instead
    c->isBusy = false;
    c->ReportIdle();
    EXPECT_THAT(QueueOf(lowTask), ElementsAre(FloatEq(4), FloatEq(4)));
    ASSERT_NE(c->managerParams, nullptr);
    EXPECT_EQ(c->managerParams->collectResourceTask, nullptr);
    EXPECT_EQ(c->managerParams->storage.get(), pantry);
    EXPECT_THAT(Required(c), ElementsAre(FloatEq(2)));
    EXPECT_FLOAT_EQ(pantry->GetInProcessCollectingResourceCount(ResourceType::food), 2);

    // with the pantry full, B reporting goes idle
    pantry->collectedList.push_back({ResourceType::food, 8});
    b->ReportIdle();
    EXPECT_EQ(b->idleCalls, 1);
    EXPECT_TRUE(b->requiredList.empty());
    EXPECT_THAT(QueueOf(lowTask), ElementsAre(FloatEq(4), FloatEq(4)));
}

TEST_F(DispatchTest, EqualPrioritiesServeTheEarliestOrderFirst) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SchedItem* first = AddItem("First", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 4)}, 1);
    SchedItem* second = AddItem("Second", ResourceType::garage, {Need(ResourceType::buildingMaterial, 4)}, 1);
    FakeCollector* a = AddCollector("A");
    End();
    a->isBusy = true;
    auto t1 = BuildCraftTask(first);
    auto t2 = BuildCraftTask(second);
    rm->AddNewResourceTask(t1, nullptr);
    rm->AddNewResourceTask(t2, nullptr);
    a->isBusy = false;
    a->ReportIdle();
    EXPECT_EQ(a->managerParams->collectResourceTask, t1);
    // it has its one survivor now and leaves the unfinished list
    ASSERT_EQ(rm->uncomplectedTasksList.size(), 1u);
    EXPECT_EQ(rm->uncomplectedTasksList[0], t2);
}

// A move order naming A and B: a free C is not taken, and C reporting while the order is
// first gets no job at all until its next idle report.
TEST_F(DispatchTest, AMoveOrderWithASurvivorListIgnoresOthers) {
    Begin();
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    FakeCollector* c = AddCollector("C");
    GameObject* truck = scene().CreateObject("Truck");
    End();
    b->isBusy = true;
    std::vector<AbstractResourceCollector*> arrived;
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->needCollectorsCount = 2;
    task->target = Ref<Transform>(truck->transform());
    task->priority = 0.5f;
    task->needCollectorsList = {Ref<AbstractResourceCollector>(a), Ref<AbstractResourceCollector>(b)};
    task->OnReachedDestination = [&](AbstractResourceCollector* who) { arrived.push_back(who); };
    rm->CreateMoveTask(task);

    EXPECT_EQ(a->moveCalls, 1);
    EXPECT_EQ(a->managerParams->collectorActionType, CollectorActionType::move);
    EXPECT_EQ(c->moveCalls, 0);
    ASSERT_EQ(rm->uncomplectedTasksList.size(), 1u);

    c->ReportIdle();
    EXPECT_EQ(c->moveCalls, 0);
    EXPECT_EQ(c->idleCalls, 0);
    EXPECT_EQ(c->managerParams, nullptr);
    EXPECT_EQ(task->collectorsList.size(), 1u);

    b->isBusy = false;
    b->ReportIdle();
    EXPECT_EQ(b->moveCalls, 1);
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());

    // arrival: the order's callback decides, the scheduler hands out nothing
    a->managerParams->collectorActionType = CollectorActionType::moveFinished;
    rm->TaskCompleted(a, a->managerParams);
    EXPECT_THAT(arrived, ElementsAre(a));
    EXPECT_EQ(a->idleCalls, 0);
}

TEST_F(DispatchTest, AMoveOrderForNobodyInParticularTakesAsManyAsAsked) {
    Begin();
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    FakeCollector* c = AddCollector("C");
    SchedItem* item = AddItem("Box", ResourceType::none, {}, 1);
    End();
    a->isEnable = false;  // waiting to be recruited: never picked
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->itemImprovement = Ref<ItemImprovement>(item);
    task->needCollectorsCount = 1;
    rm->CreateMoveTask(task);
    EXPECT_TRUE(item->isInImproveProgress);
    EXPECT_EQ(a->moveCalls, 0);
    EXPECT_EQ(b->moveCalls, 1);
    EXPECT_EQ(c->moveCalls, 0);
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());

    // a count of 0 takes every free survivor and keeps nothing
    auto all = std::make_shared<CollectResourceTask>();
    all->collectorActionType = CollectorActionType::move;
    all->needCollectorsCount = 0;
    rm->CreateMoveTask(all);
    EXPECT_EQ(c->moveCalls, 1);
    EXPECT_EQ(b->moveCalls, 1);  // busy now
    EXPECT_EQ(all->collectorsList.size(), 1u);
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());
}

TEST_F(DispatchTest, TheSortDropsDestroyedProducersAndDuplicatesAndOrdersByPriority) {
    Begin();
    PlainProducer* low = AddProducer("Low", ProducerSO("LowSO", 1, {Output(ResourceType::food, 1, 5, 1.0f)}), false);
    PlainProducer* high = AddProducer("High", ProducerSO("HighSO", 5, {Output(ResourceType::food, 1, 5, 1.0f)}), false);
    PlainProducer* gone = AddProducer("Gone", ProducerSO("GoneSO", 9, {Output(ResourceType::food, 1, 5, 1.0f)}), false);
    PlainProducer* high2 = AddProducer("High2", ProducerSO("High2SO", 5, {Output(ResourceType::parts, 1, 5, 1.0f)}), false);
    End();
    rm->AddResourceProducerToList(ResourceType::food, low);
    rm->AddResourceProducerToList(ResourceType::food, high);
    rm->AddResourceProducerToList(ResourceType::food, gone);
    rm->AddResourceProducerToList(ResourceType::parts, high2);
    rm->AddResourceProducerToList(ResourceType::food, high);
    rm->AddResourceProducerToList(ResourceType::parts, high);  // another type of the same producer stays
    scene().Destroy(gone->gameObject());
    engine.Step();
    EXPECT_FALSE(rm->isResourceListSorted);
    EXPECT_EQ(rm->activeResourceProducersList.size(), 6u);  // nothing is tidied before the sort

    rm->SortResourceList();
    EXPECT_TRUE(rm->isResourceListSorted);
    using P = std::pair<ResourceType, std::string>;
    EXPECT_THAT(Pairs(), ElementsAre(P{ResourceType::food, "High"}, P{ResourceType::parts, "High2"},
                                     P{ResourceType::parts, "High"}, P{ResourceType::food, "Low"}));

    // removing takes the first matching pair only and asks for a new sort
    rm->RemoveResourceProducerFromList(ResourceType::parts, high);
    EXPECT_FALSE(rm->isResourceListSorted);
    EXPECT_THAT(Pairs(), ElementsAre(P{ResourceType::food, "High"}, P{ResourceType::parts, "High2"},
                                     P{ResourceType::food, "Low"}));
    rm->RemoveResourceProducerFromList(ResourceType::fuel, high);  // no such pair: nothing
    EXPECT_EQ(rm->activeResourceProducersList.size(), 3u);
}

// Storage filling takes the first pair whose type has room left after bookings; a storage
// whose room is all booked is never chosen, whatever the producer's priority.
TEST_F(DispatchTest, StorageFillingSkipsTypesWithoutUnbookedRoom) {
    Begin();
    SetCapacity(ResourceType::food, 3);
    SetCapacity(ResourceType::parts, 3);
    StuffStorage* pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 10);
    StuffStorage* shed = AddStorage("Shed", ResourceType::partsStorage, {ResourceType::parts}, 10);
    pantry->collectedList.push_back({ResourceType::food, 6});
    pantry->AddInProcessCollectingResourceCount(ResourceType::food, 4);  // 10 − 6 − 4 = 0
    shed->collectedList.push_back({ResourceType::parts, 8.5f});
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    AddProducer("Orchard", ProducerSO("OrchardSO", 9, {Output(ResourceType::food, 1, 50, 1.0f)}));
    AddProducer("Car", ProducerSO("CarSO", 1, {Output(ResourceType::parts, 1, 50, 1.0f)}));
    End();

    EXPECT_FLOAT_EQ(rm->CheckStorageFreeSpaceWithResource(ResourceType::food), 0);
    EXPECT_FLOAT_EQ(rm->CheckStorageFreeSpaceWithResource(ResourceType::parts), 1.5f);
    EXPECT_FLOAT_EQ(rm->CheckStorageFreeSpaceWithResource(ResourceType::fuel), 0);  // nobody keeps it

    a->ReportIdle();
    EXPECT_TRUE(rm->isResourceListSorted);
    ASSERT_NE(a->managerParams, nullptr);
    EXPECT_EQ(a->managerParams->storage.get(), shed);
    EXPECT_EQ(a->managerParams->collectorActionType, CollectorActionType::collect);
    EXPECT_EQ(a->managerParams->itemImprovement, nullptr);
    ASSERT_EQ(a->requiredList.size(), 1u);
    EXPECT_EQ(a->requiredList[0]->resourceType, ResourceType::parts);
    EXPECT_FLOAT_EQ(a->requiredList[0]->count, 1.5f);  // min(room, backpack)
    EXPECT_FLOAT_EQ(shed->GetInProcessCollectingResourceCount(ResourceType::parts), 1.5f);
    EXPECT_TRUE(a->isBusy);

    // the room is booked now: the next survivor finds nothing and idles
    b->ReportIdle();
    EXPECT_EQ(b->idleCalls, 1);
    EXPECT_EQ(b->managerParams, nullptr);
}

TEST_F(DispatchTest, StorageFillingAnswersTheRoomAndBooksABackpack) {
    Begin();
    SetCapacity(ResourceType::food, 3);
    StuffStorage* pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 10);
    FakeCollector* a = AddCollector("A");
    AddProducer("Bush", ProducerSO("BushSO", 1, {Output(ResourceType::food, 1, 50, 1.0f)}));
    End();
    StorageResourceCollecting filler;
    EXPECT_FLOAT_EQ(filler.CheckSomethingToCollect(rm, a), 10);
    EXPECT_EQ(filler.resourceManager.get(), rm);
    EXPECT_EQ(filler.main.get(), mainCtx);
    EXPECT_FLOAT_EQ(pantry->GetInProcessCollectingResourceCount(ResourceType::food), 3);
}

// A storage handing out its stock never fills a storage: its pairs are skipped.
TEST_F(DispatchTest, StorageFillingNeverFetchesFromAStorageProducer) {
    Begin();
    SetCapacity(ResourceType::food, 3);
    StuffStorage* pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 10);
    pantry->collectedList.push_back({ResourceType::food, 4});
    auto* dispenser = pantry->gameObject()->AddComponent<StorageResourceProducer>();
    dispenser->SOData = ProducerSO("PantrySO", 50, {Output(ResourceType::food, 1, 100, 0.0f)});
    dispenser->isEnable = true;
    FakeCollector* a = AddCollector("A");
    End();
    ASSERT_EQ(rm->activeResourceProducersList.size(), 1u);  // it offers its food
    a->ReportIdle();
    EXPECT_EQ(a->idleCalls, 1);
    EXPECT_EQ(a->managerParams, nullptr);
    EXPECT_FLOAT_EQ(pantry->GetInProcessCollectingResourceCount(ResourceType::food), 0);
}

TEST_F(DispatchTest, StorageFillingRunsEndToEnd) {
    Begin();
    SetCapacity(ResourceType::food, 3);
    StuffStorage* pantry = AddStorage("Pantry", ResourceType::foodStorage, {ResourceType::food}, 5);
    FakeCollector* a = AddCollector("A", true);
    PlainProducer* bush = AddProducer("Bush", ProducerSO("BushSO", 1, {Output(ResourceType::food, 1, 50, 0.5f)}));
    End();
    a->ReportIdle();
    engine.RunFor(10.0);
    // 3 then 2: the pantry is full, nothing more is booked, and A idles
    EXPECT_FLOAT_EQ(pantry->GetAlreadyCollectedResource(ResourceType::food), 5);
    EXPECT_FLOAT_EQ(pantry->GetInProcessCollectingResourceCount(ResourceType::food), 0);
    EXPECT_FLOAT_EQ(bush->resourceGiven[ResourceType::food], 5);
    EXPECT_EQ(a->idleCalls, 1);
}

TEST_F(DispatchTest, HandingBackWorkGoesToCoWorkersThatHaveDelivered) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 8)}, 2);
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    End();
    auto task = BuildCraftTask(item);
    rm->AddNewResourceTask(task, nullptr);
    // B delivers and waits for A
    b->requiredList.clear();
    b->CollectingComplete();
    ASSERT_TRUE(b->isBusy);
    ASSERT_TRUE(b->requiredList.empty());

    // A leaves the group and hands back its 4
    const std::vector<CollectablesItemCount> left = a->GetRequiredListCopy();
    EXPECT_TRUE(rm->TryReturnUncollectedResourceTasks(a, left));
    EXPECT_FALSE(a->isBusy);
    EXPECT_TRUE(a->requiredList.empty());
    EXPECT_THAT(task->collectorsList, ElementsAre(Ref<AbstractResourceCollector>(b)));
    EXPECT_THAT(Required(b), ElementsAre(FloatEq(4)));
    EXPECT_EQ(b->managerParams->collectorActionType, CollectorActionType::collect);
    EXPECT_TRUE(task->needCollectablesQueue.empty());

    // without a task there is nothing to hand back
    FakeCollector* loner = a;
    loner->managerParams.reset();
    EXPECT_FALSE(rm->TryReturnUncollectedResourceTasks(loner, {}));
}

TEST_F(DispatchTest, AReportAfterTheAssemblingForgetsTheOrder) {
    Begin();
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {}, 3);
    FakeCollector* a = AddCollector("A");
    End();
    auto task = BuildCraftTask(item);
    rm->AddNewResourceTask(task, nullptr);
    ASSERT_EQ(rm->uncomplectedTasksList.size(), 1u);  // wants 3
    a->managerParams->collectorActionType = CollectorActionType::craftFinished;
    rm->TaskCompleted(a, a->managerParams);
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());
    EXPECT_EQ(a->managerParams, nullptr);
    EXPECT_EQ(a->idleCalls, 1);
}

TEST_F(DispatchTest, DumpShowsOrdersAndPairs) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 10)}, 3);
    AddCollector("A");
    AddProducer("Heap", ProducerSO("HeapSO", 2, {Output(ResourceType::buildingMaterial, 1, 5, 1.0f)}));
    End();
    rm->AddNewResourceTask(BuildCraftTask(item), nullptr);
    nlohmann::json out;
    rm->DumpState(out);
    ASSERT_EQ(out["uncomplectedTasksList"].size(), 1u);
    const auto& t = out["uncomplectedTasksList"][0];
    EXPECT_EQ(t["collectorActionType"], "collect");
    EXPECT_FLOAT_EQ(t["priority"].get<float>(), 1);
    EXPECT_EQ(t["needCollectorsCount"], 3);
    EXPECT_EQ(t["collectorsList"], nlohmann::json::array({"A"}));
    ASSERT_EQ(t["needCollectablesQueue"].size(), 2u);
    EXPECT_FLOAT_EQ(t["needCollectablesQueue"][1]["count"].get<float>(), 2);
    ASSERT_EQ(out["activeResourceProducersList"].size(), 1u);
    EXPECT_EQ(out["activeResourceProducersList"][0]["producer"], "Heap");
    EXPECT_EQ(out["activeResourceProducersList"][0]["type"], "buildingMaterial");

    // the run dump carries both
    const nlohmann::json dump = BuildDump(engine, false);
    EXPECT_EQ(dump["objects"]["Managers/ResourceManager"]["components"]["ResourceManager"]["uncomplectedTasksList"].size(), 1u);
    EXPECT_EQ(dump["objects"]["Heap"]["components"]["PlainProducer"]["resources"][0]["remaining"], 5.0f);
}

}  // namespace
}  // namespace ash::test
