// From an order to portions, handing portions out, survivors reporting, the assembling
// start and craft-only orders.
#include <gmock/gmock.h>

#include "SchedulerTestSupport.h"
#include "economy/CollectResourceTask.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

class OrderTest : public SchedScene {
protected:
    ResourceManager::TaskPtr Order(ItemImprovement* item, const std::vector<NeedResource>* list = nullptr) {
        auto task = BuildCraftTask(item);
        rm->AddNewResourceTask(task, list);
        return task;
    }
};

// 10 units with a backpack of 4 make 4, 4, 2; two of three survivors take 4 and 4; the
// first to deliver takes the 2, the second waits until the assembling starts.
TEST_F(OrderTest, PortionsAreHandedOutAndTheLastDeliveryStartsTheAssembling) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 10)}, 2, 2.0f);
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    FakeCollector* c = AddCollector("C");
    End();

    auto task = Order(item);
    EXPECT_TRUE(item->isInImproveProgress);
    EXPECT_EQ(task->needCollectorsCount, 2);
    EXPECT_THAT(Required(a), ElementsAre(FloatEq(4)));
    EXPECT_THAT(Required(b), ElementsAre(FloatEq(4)));
    EXPECT_TRUE(c->requiredList.empty());
    EXPECT_FALSE(c->isBusy);
    EXPECT_EQ(c->managerParams, nullptr);
    EXPECT_THAT(QueueOf(task), ElementsAre(FloatEq(2)));
    EXPECT_TRUE(a->isBusy);
    EXPECT_EQ(a->managerParams->collectResourceTask, task);
    EXPECT_EQ(a->managerParams->collectorActionType, CollectorActionType::collect);
    EXPECT_EQ(a->managerParams->itemImprovement.get(), item);
    // it has both its survivors: nothing is kept for later
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());

    // B delivers first and takes the last portion
    b->requiredList.clear();
    b->CollectingComplete();
    EXPECT_THAT(Required(b), ElementsAre(FloatEq(2)));
    EXPECT_EQ(b->managerParams->collectorActionType, CollectorActionType::collect);
    EXPECT_TRUE(task->needCollectablesQueue.empty());

    // A delivers: B is still fetching, so A waits
    a->requiredList.clear();
    a->CollectingComplete();
    EXPECT_TRUE(a->isBusy);
    EXPECT_EQ(a->craftCalls, 0);
    EXPECT_FALSE(item->craftTimer.isTimerActive);

    // B delivers its 2: everything is in, both craft
    b->requiredList.clear();
    b->CollectingComplete();
    EXPECT_EQ(task->collectorActionType, CollectorActionType::craft);
    EXPECT_TRUE(item->craftTimer.isTimerActive);
    EXPECT_FLOAT_EQ(item->craftTimer.duration, 2.0f);
    EXPECT_EQ(a->craftCalls, 1);
    EXPECT_EQ(b->craftCalls, 1);
    EXPECT_EQ(item->craftTimer.count, 2);

    // two workers: 2 s of assembling take 1 s; then the order is done and C stays free
    engine.RunFor(1.1);
    EXPECT_EQ(item->level, 1);
    EXPECT_FALSE(item->isInImproveProgress);
    EXPECT_EQ(a->managerParams, nullptr);
    EXPECT_EQ(a->idleCalls, 1);  // nothing else to do: sent to the lobby
    EXPECT_EQ(b->idleCalls, 1);
    EXPECT_EQ(c->managerParams, nullptr);
}

TEST_F(OrderTest, AnOrderWithEverythingDeliveredBecomesACraftOrder) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 10)}, 2, 1.0f);
    item->collectedList.push_back({ResourceType::buildingMaterial, 10});
    FakeCollector* a = AddCollector("A", true);
    FakeCollector* b = AddCollector("B", true);
    End();

    auto task = Order(item);
    EXPECT_EQ(task->collectorActionType, CollectorActionType::craft);
    EXPECT_TRUE(task->needCollectablesQueue.empty());
    EXPECT_EQ(a->upgradeCalls, 1);
    EXPECT_EQ(b->upgradeCalls, 1);
    EXPECT_EQ(a->managerParams->collectorActionType, CollectorActionType::craft);
    EXPECT_THAT(task->collectorsList, ElementsAre(Ref<AbstractResourceCollector>(a), Ref<AbstractResourceCollector>(b)));
    EXPECT_FALSE(item->craftTimer.isTimerActive);

    // both walk there (0.1 s); the assembling starts when the last has arrived
    engine.RunFor(0.2);
    EXPECT_TRUE(item->craftTimer.isTimerActive);
    EXPECT_EQ(item->craftTimer.count, 2);
    engine.RunFor(0.6);
    EXPECT_EQ(item->level, 1);
    // an ordinary item consumes what was delivered
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(ResourceType::buildingMaterial), 0);
}

TEST_F(OrderTest, ASurvivorArrivingWhileOthersCraftJoinsThem) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 10);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 4)}, 3, 10.0f);
    item->collectedList.push_back({ResourceType::buildingMaterial, 4});
    FakeCollector* a = AddCollector("A");
    FakeCollector* b = AddCollector("B");
    b->isBusy = true;  // busy elsewhere when the order is placed
    End();

    auto task = Order(item);
    ASSERT_EQ(rm->uncomplectedTasksList.size(), 1u);  // wants 3, got 1
    a->CollectingComplete();                            // A arrives: all of the one have arrived
    EXPECT_TRUE(item->craftTimer.isTimerActive);
    EXPECT_EQ(item->craftTimer.count, 1);

    // B becomes free and reports: it joins the craft order and walks to the item
    b->isBusy = false;
    b->ReportIdle();
    EXPECT_EQ(b->upgradeCalls, 1);
    EXPECT_EQ(b->managerParams->collectResourceTask, task);
    EXPECT_EQ(b->managerParams->collectorActionType, CollectorActionType::craft);
    b->CollectingComplete();  // arrives: the timer runs, so it joins at once
    EXPECT_EQ(b->craftCalls, 1);
    EXPECT_EQ(item->craftTimer.count, 2);
    EXPECT_TRUE(b->isBusy);
}

TEST_F(OrderTest, AnExplicitListIsDeliveredAsGiven) {
    Begin();
    SetCapacity(ResourceType::food, 3);
    SetCapacity(ResourceType::fuel, 5);
    SchedItem* item = AddItem("TrainFillFood", ResourceType::trainFillFood, {Need(ResourceType::food, 100)}, 1);
    item->collectedList.push_back({ResourceType::food, 100});  // ignored: the list says how much
    AddCollector("A");
    End();
    const std::vector<NeedResource> list = {Need(ResourceType::food, 7.5f), Need(ResourceType::fuel, 0),
                                            Need(ResourceType::fuel, 4)};
    auto task = Order(item, &list);
    // the first portion went to A; 7.5 of food in threes, then 4 of fuel
    EXPECT_THAT(QueueOf(task), ElementsAre(FloatEq(3), FloatEq(1.5f), FloatEq(4)));
    EXPECT_EQ(task->needCollectablesQueue.back().resourceType, ResourceType::fuel);
}

TEST_F(OrderTest, RequirementsOfHigherLevelsAreSkipped) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 100);
    SetCapacity(ResourceType::parts, 100);
    SchedItem* item = AddItem("Garage", ResourceType::garage,
                              {Need(ResourceType::buildingMaterial, 5), NeedFromLevel(ResourceType::parts, 6, 1)}, 1);
    FakeCollector* a = AddCollector("A");
    End();
    Order(item);
    EXPECT_THAT(Required(a), ElementsAre(FloatEq(5)));
    EXPECT_EQ(a->requiredList[0]->resourceType, ResourceType::buildingMaterial);
}

TEST_F(OrderTest, PricesFollowTheLevelAndWhatIsAlreadyThere) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 100);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 10)}, 1);
    item->SOData->craftParams.coef = 1.5f;
    item->level = 2;                                                // price 10 × 1.5 × 1.5 = 22.5 → 23
    item->collectedList.push_back({ResourceType::buildingMaterial, 3});  // 20 still to fetch
    FakeCollector* a = AddCollector("A");
    End();
    Order(item);
    EXPECT_THAT(Required(a), ElementsAre(FloatEq(20)));
}

TEST_F(OrderTest, NoCollectorsCountLogsAndKeepsNothing) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 10)}, 0);
    FakeCollector* a = AddCollector("A");
    End();
    auto task = Order(item);
    EXPECT_TRUE(LogHas("collectorsCount = 0"));
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());
    EXPECT_TRUE(a->requiredList.empty());
    EXPECT_FALSE(a->isBusy);
    EXPECT_TRUE(item->isInImproveProgress);
    EXPECT_THAT(QueueOf(task), ElementsAre(FloatEq(4), FloatEq(4), FloatEq(2)));
}

struct UnplannableSetup {
    const char* name;
    std::optional<float> partsCapacity;  ///< none: no capacity entry for parts at all
    const char* logged;
};

class UnplannableOrderTest : public OrderTest, public ::testing::WithParamInterface<UnplannableSetup> {};

// An order that cannot be planned is given up before anything changes: the item is not
// marked in progress, a free survivor keeps its assignment, no portion of an earlier,
// plannable requirement is queued, nothing waits in the unfinished list; the log says
// which of the two portion bounds stopped it and for which item.
TEST_P(UnplannableOrderTest, LeavesNoTrace) {
    const UnplannableSetup& k = GetParam();
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 4);
    if (k.partsCapacity) SetCapacity(ResourceType::parts, *k.partsCapacity);
    // the building material could be planned; the parts, second, cannot
    SchedItem* item = AddItem("Workbench", ResourceType::workbench,
                              {Need(ResourceType::buildingMaterial, 10), Need(ResourceType::parts, 3)}, 1);
    FakeCollector* a = AddCollector("A");
    End();
    auto earlier = std::make_shared<ResourceManagerParams>();
    a->managerParams = earlier;  // left from its last job: only an order that goes ahead clears it
    auto task = Order(item);
    ExpectLogged(k.logged);
    EXPECT_FALSE(item->isInImproveProgress);
    EXPECT_TRUE(task->needCollectablesQueue.empty());
    EXPECT_TRUE(task->collectorsList.empty());
    EXPECT_EQ(a->managerParams, earlier);
    EXPECT_TRUE(a->requiredList.empty());
    EXPECT_FALSE(a->isBusy);
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());
    engine.RunFor(1.0);
    EXPECT_EQ(item->level, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, UnplannableOrderTest,
    ::testing::Values(
        UnplannableSetup{"NothingFits", 0.0f,
                         "CreateCraftTasks() Error, while index = max: a backpack holds no parts, so 3 parts for "
                         "Workbench cannot be fetched"},
        UnplannableSetup{"TooManyLoads", 0.5f,
                         "CreateCraftTasks() Error, while index = max: 3 parts for Workbench needs more than 4 backpack "
                         "loads of 0.5"},
        UnplannableSetup{"NoCapacity", std::nullopt, "Collector doesn't have this resource capacity: parts"}),
    [](const ::testing::TestParamInfo<UnplannableSetup>& i) { return std::string(i.param.name); });

TEST_F(OrderTest, TheAssemblingTimeFollowsLevelSkillAndSpeed) {
    Begin();
    SetCapacity(ResourceType::buildingMaterial, 100);
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 1)}, 1, 10.0f);
    item->SOData->craftParams.levelIncrement = 0.5f;
    item->level = 2;  // 10 + 0.5 × 2 × 10 = 20 s
    FakeCollector* a = AddCollector("A");
    a->craftTimeFactor = 0.6f;  // the survivors' craft skill: 12 s
    End();
    mainCtx->speedMultiplayer = 2.0f;  // 6 s
    ResourceManagerParams params;
    params.itemImprovement = Ref<ItemImprovement>(item);
    params.SOData = item->SOData;
    rm->SetCraftTime(params);
    EXPECT_TRUE(item->craftTimer.isTimerActive);
    EXPECT_FLOAT_EQ(item->craftTimer.duration, 6.0f);
    EXPECT_EQ(item->craftTimer.count, 0);
    // no worker yet: nothing advances
    engine.RunFor(7.0);
    EXPECT_EQ(item->level, 2);
}

TEST_F(OrderTest, SetManagerParamsKeepsAnExistingAssignment) {
    Begin();
    SchedItem* item = AddItem("Workbench", ResourceType::workbench, {}, 1);
    FakeCollector* a = AddCollector("A");
    End();
    auto task = BuildCraftTask(item);
    rm->SetManagerParams(task, a, CollectorActionType::collect, false);
    ASSERT_NE(a->managerParams, nullptr);
    EXPECT_EQ(a->managerParams->collectResourceTask, nullptr);  // not a full set
    auto first = a->managerParams;
    rm->SetManagerParams(task, a, CollectorActionType::craft, true);
    EXPECT_EQ(a->managerParams, first);  // only its action changed
    EXPECT_EQ(a->managerParams->collectorActionType, CollectorActionType::craft);
    EXPECT_EQ(a->managerParams->collectResourceTask, nullptr);
    a->managerParams.reset();
    rm->SetManagerParams(task, a, CollectorActionType::move, true);
    EXPECT_EQ(a->managerParams->collectResourceTask, task);
    EXPECT_EQ(a->managerParams->SOData, item->SOData);
}

TEST(CollectResourceTaskTest, MembersAndTheirFinish) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("A");
    auto* a = go->AddComponent<FakeCollector>();
    auto* b = engine.scene().CreateObject("B")->AddComponent<FakeCollector>();
    CollectResourceTask task;
    EXPECT_EQ(task.priority, 1.0f);
    EXPECT_TRUE(task.IsAllCollectorsFinished());  // nobody: all finished
    task.AddNewCollectorToList(a);
    task.AddNewCollectorToList(b);
    task.AddNewCollectorToList(a);
    EXPECT_EQ(task.GetCollectorsList().size(), 2u);
    EXPECT_FALSE(task.IsAllCollectorsFinished());  // no assignments yet
    a->managerParams = std::make_shared<ResourceManagerParams>();
    b->managerParams = std::make_shared<ResourceManagerParams>();
    a->managerParams->collectorActionType = CollectorActionType::collectFinished;
    EXPECT_FALSE(task.IsAllCollectorsFinished());
    b->managerParams->collectorActionType = CollectorActionType::collectFinished;
    EXPECT_TRUE(task.IsAllCollectorsFinished());
}

// One order worked end to end by survivors that really take from producers: 9 units of
// parts with a backpack of 4 from a producer giving 2 per second.
TEST_F(OrderTest, AnOrderIsFetchedFromProducersAndBuilt) {
    Begin();
    SetCapacity(ResourceType::parts, 4);
    SchedItem* item = AddItem("Generator", ResourceType::generator, {Need(ResourceType::parts, 9)}, 2, 3.0f);
    FakeCollector* a = AddCollector("A", true);
    FakeCollector* b = AddCollector("B", true);
    PlainProducer* car = AddProducer("Car", ProducerSO("CarSO", 1, {Output(ResourceType::parts, 2, 20, 1.0f)}));
    End();
    Order(item);
    engine.RunFor(30.0, [&] { return item->level == 1; });
    EXPECT_EQ(item->level, 1);
    EXPECT_FLOAT_EQ(car->resourceGiven[ResourceType::parts], 9);
    EXPECT_FALSE(a->isBusy);
    EXPECT_FALSE(b->isBusy);
    EXPECT_TRUE(rm->uncomplectedTasksList.empty());
}

}  // namespace
}  // namespace ash::test
