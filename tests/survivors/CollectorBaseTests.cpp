// The collector base: fetch jobs, receiving with the approximate-equality rule, backpack
// checks, the amount asked per take, dropping an entry, the 0.2 s searches.

#include <gtest/gtest.h>

#include "SurvivorTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

using namespace test;

/// A collector that only counts what the base asks of the concrete survivor.
class ProbeCollector : public AbstractResourceCollector {
    ASH_COMPONENT(ProbeCollector)
public:
    int searches = 0, fulls = 0, completes = 0, initCalls = 0;
    int* searchesSeenOutside = nullptr;  ///< also counted here, which outlives the survivor
    bool completeLikeBase = false;
    void LetsCollectIt() override {
        ++searches;
        if (searchesSeenOutside) ++*searchesSeenOutside;
    }
    void OnContainerIsFull() override {
        ++fulls;
        collectorActionType = CollectorActionType::unload;  // as a survivor walking off to unload
    }
    void TaskObjectsInit() override { ++initCalls; }
    void OnTaskCompleted() override {
        ++completes;
        if (completeLikeBase) AbstractResourceCollector::OnTaskCompleted();
    }
    bool IsCollectorHaveTarget(Transform*) override { return false; }
    Vector3 GetCollectorCirclePoint() override { return {}; }
};

/// A producer that notes what it is asked for and answers only when the test says so.
class ProbeProducer : public AbstractResourceProducer {
    ASH_COMPONENT(ProbeProducer)
public:
    std::vector<float> asked;
    std::vector<ResourceCallback> unanswered;
    void GetResource(ResourceType, float needCount, ResourceCallback callback, AbstractResourceCollector*) override {
        asked.push_back(needCount);
        unanswered.push_back(std::move(callback));
    }
    /// Answers the oldest take still waiting.
    void Answer(float given, float remaining) {
        ResourceCallback cb = std::move(unanswered.front());
        unanswered.erase(unanswered.begin());
        cb(given, remaining);
    }
};

struct BaseFixture : ::testing::Test {
    SurvivorWorld w;
    ProbeCollector* c = nullptr;
    ProbeProducer* p = nullptr;
    StuffStorage* store = nullptr;

    void SetUp() override {
        GameObject* go = w.Object("Probe", {0, 0, 0}, w.survivorsFolder->transform());
        c = go->AddComponent<ProbeCollector>();
        c->SOData = w.collectorSO;  // capacity 5 for building material
        c->isEnable = true;
        p = w.Producer<ProbeProducer>("Heap", {5, 0, 0}, ResourceType::buildingMaterial, 10);
        store = w.Storage("Store", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial}, {-5, 0, 0});
        w.Finish();
    }
    /// A storage-filling style assignment (no task) towards `store` with one entry.
    void Job(float count) {
        c->managerParams = std::make_shared<ResourceManagerParams>();
        c->managerParams->collectorActionType = CollectorActionType::collect;
        c->managerParams->storage = Ref<AbstractStorage>(store);
        c->AddNewItemToCollectingList({ResourceType::buildingMaterial, count});
        c->CollectCollectables();
        c->resourceProducer = Ref<AbstractResourceProducer>(p);
    }
};

TEST_F(BaseFixture, CollectCollectablesStartsTheJobAndSearchesAfterAFifthOfASecond) {
    Job(4);
    EXPECT_TRUE(c->isBusy);
    EXPECT_EQ(c->collectorActionType, CollectorActionType::collect);
    EXPECT_EQ(c->craftItemPoint.get(), store);  // no item named: the storage is the destination
    EXPECT_EQ(c->initCalls, 1);
    ASSERT_TRUE(c->requiredItemCount);
    EXPECT_EQ(c->requiredItemCount, c->requiredList.front());
    EXPECT_FLOAT_EQ(c->needResourceCount, 4);
    EXPECT_TRUE(c->isWorkingOnLastRequaredItem);
    EXPECT_EQ(c->searches, 0);
    w.Run(0.15);
    EXPECT_EQ(c->searches, 0);
    w.Run(0.1);
    EXPECT_EQ(c->searches, 1);
}

TEST_F(BaseFixture, AnEmptyListReportsAtOnce) {
    c->managerParams = std::make_shared<ResourceManagerParams>();
    c->managerParams->collectorActionType = CollectorActionType::collect;
    c->CollectCollectables();
    EXPECT_EQ(c->completes, 1);
    w.Run(0.5);
    EXPECT_EQ(c->searches, 0);
}

TEST_F(BaseFixture, PartialReceiptsFinishTheEntry) {
    Job(5);
    c->RecieveResource(3, 7);
    EXPECT_FLOAT_EQ(c->requiredItemCount->count, 2);  // the entry holds what is still missing
    EXPECT_FLOAT_EQ(c->backpackCollectedCount, 3);
    EXPECT_EQ(p->asked.size(), 1u);  // not full, not done: take again
    EXPECT_EQ(c->completes, 0);
    c->RecieveResource(2, 5);
    EXPECT_EQ(c->completes, 1);
    EXPECT_FALSE(c->requiredItemCount);
    EXPECT_TRUE(c->requiredList.empty());
    EXPECT_TRUE(c->collectedList.empty());
    EXPECT_FLOAT_EQ(c->backpackCollectedCount, 5);
    EXPECT_EQ(c->backpackCollectedResource, ResourceType::buildingMaterial);
    // a late answer of a producer finds no entry and changes nothing
    c->RecieveResource(1, 4);
    EXPECT_FLOAT_EQ(c->backpackCollectedCount, 5);
    EXPECT_EQ(c->completes, 1);
}

TEST_F(BaseFixture, EqualityWithinAMillionthFinishesTheEntry) {
    struct Case {
        float entry, given;
        bool finished;
    };
    for (const Case k : {Case{1000, 999.9995f, true}, Case{1000, 999.99f, false}, Case{0.3f, 0.1f + 0.2f, true},
                         Case{4, 4.5f, true}}) {
        SCOPED_TRACE(k.given);
        c->completes = 0;
        c->collectorActionType = CollectorActionType::none;
        c->requiredList.clear();
        c->collectedList.clear();
        c->backpackCollectedCount = 0;
        c->SOData->levelCollectingList[0].capacity = 1e6f;  // the backpack never fills here
        Job(k.entry);
        c->RecieveResource(k.given, 100);
        EXPECT_EQ(c->completes, k.finished ? 1 : 0);
    }
    EXPECT_TRUE(AbstractResourceCollector::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(AbstractResourceCollector::Approximately(0.0f, 1e-30f));
}

TEST_F(BaseFixture, AFullBackpackUnloadsInsteadOfTakingAgain) {
    c->AddNewItemToCollectingList({ResourceType::buildingMaterial, 8});  // two entries
    Job(3);
    ASSERT_FLOAT_EQ(c->needResourceCount, 8);
    c->RecieveResource(5, 5);  // capacity 5 reached, entry of 8 not done
    EXPECT_EQ(c->fulls, 1);    // the later check sees it already unloading
    EXPECT_TRUE(p->asked.empty());
    EXPECT_EQ(c->completes, 0);
    EXPECT_EQ(c->CheckBackpackFilling(), std::optional<bool>(true));
    EXPECT_EQ(c->fulls, 1);
}

TEST_F(BaseFixture, AnEmptiedProducerIsLetGoAndAnotherIsSought) {
    p->reservedCollector = Ref<AbstractResourceCollector>(c);
    Job(4);
    w.Run(0.3);
    const int before = c->searches;
    c->RecieveResource(1, 0);
    EXPECT_FALSE(p->reservedCollector);
    EXPECT_FALSE(c->resourceProducer);
    EXPECT_EQ(c->searches, before);
    w.Run(0.25);
    EXPECT_EQ(c->searches, before + 1);  // one search, though two reasons asked for it
}

TEST_F(BaseFixture, TheAmountAskedIsBoundByToolEntryAndProducer) {
    auto* axe = w.Item<SurvToolItem>("AxeLate", ResourceType::axe, 2, {9, 0, 9});
    axe->SOData->takeResourceCount = 3;
    struct Case {
        ItemImprovement* tool;
        float entry;
        float producerHolds;
        float asked;
    };
    for (const Case k : {Case{nullptr, 4, 10, 1}, Case{nullptr, 0.5f, 10, 0.5f}, Case{nullptr, 4, 0.25f, 0.25f},
                         Case{axe, 10, 10, 6}, Case{axe, 4, 10, 4}, Case{nullptr, 4, 0, 0}}) {
        // the last case's take is answered after its entry was dropped: the answer is ignored
        c->requiredList.clear();
        c->requiredItemCount.reset();
        while (!p->unanswered.empty()) p->Answer(0, 10);
        p->asked.clear();
        p->resourceGiven[ResourceType::buildingMaterial] = 10 - k.producerHolds;
        Job(k.entry);
        EXPECT_FLOAT_EQ(c->WantToTakeResource(k.tool), k.asked);
        ASSERT_EQ(p->asked.size(), 1u);
        EXPECT_FLOAT_EQ(p->asked[0], k.asked);
    }
}

// A survivor never has two takes running: a second one would come back after the first
// had finished the entry, and its units would reach no backpack. The answer asks again.
TEST_F(BaseFixture, ASecondTakeWaitsForTheAnswerToTheFirst) {
    Job(4);
    c->WantToTakeResource(nullptr);
    c->WantToTakeResource(nullptr);
    EXPECT_EQ(p->asked.size(), 1u);
    p->Answer(1, 9);
    ASSERT_EQ(p->asked.size(), 2u);  // the receipt took again
    EXPECT_FLOAT_EQ(c->backpackCollectedCount, 1);
    // a producer put away takes its take with it: another may be asked at once
    p->gameObject()->SetActive(false);
    c->TakeResource(1);
    EXPECT_EQ(p->asked.size(), 3u);
}

TEST_F(BaseFixture, DroppingAnEntryReleasesItsBooking) {
    store->AddInProcessCollectingResourceCount(ResourceType::buildingMaterial, 5);
    Job(5);
    c->RecieveResource(2, 8);
    c->RemoveUnavailableCollectItem();
    EXPECT_TRUE(c->requiredList.empty());
    EXPECT_FALSE(c->isBusy);
    EXPECT_FLOAT_EQ(store->GetInProcessCollectingResourceCount(ResourceType::buildingMaterial), 2);  // 3 still missing
    EXPECT_TRUE(c->requiredItemCount);  // left as it was
    // without a current entry nothing happens
    c->requiredItemCount.reset();
    c->isBusy = true;
    c->RemoveUnavailableCollectItem();
    EXPECT_TRUE(c->isBusy);
}

TEST_F(BaseFixture, AMissingCapacityAbandonsTheReceipt) {
    c->managerParams = std::make_shared<ResourceManagerParams>();
    c->managerParams->collectorActionType = CollectorActionType::collect;
    c->AddNewItemToCollectingList({ResourceType::parts, 4});
    c->SOData->levelCollectingList.erase(c->SOData->levelCollectingList.begin() + 1);  // no parts capacity
    c->CollectCollectables();
    c->resourceProducer = Ref<AbstractResourceProducer>(p);
    c->RecieveResource(1, 5);
    ExpectLogged("Collector doesn't have this resource capacity: parts");
    EXPECT_TRUE(p->asked.empty());
    EXPECT_FLOAT_EQ(c->backpackCollectedCount, 1);
}

TEST_F(BaseFixture, TheBaseReportTellsTheScheduler) {
    c->completeLikeBase = true;
    Job(1);
    const std::shared_ptr<ResourceManagerParams> delivered = c->managerParams;
    c->RecieveResource(1, 9);
    EXPECT_EQ(delivered->collectorActionType, CollectorActionType::collectFinished);
    // told, the scheduler handed out the next job at once: filling the storage again
    ASSERT_TRUE(c->managerParams);
    EXPECT_NE(c->managerParams, delivered);
    EXPECT_EQ(c->managerParams->storage.get(), store);
    EXPECT_TRUE(c->isBusy);
}

TEST_F(BaseFixture, ASearchDueAfterTheSurvivorIsGoneIsDropped) {
    int searches = 0;
    c->searchesSeenOutside = &searches;
    Job(4);
    w.Run(0.5);
    ASSERT_GT(searches, 0) << "a live survivor searches within 0.5 s";
    Job(4);
    const int before = searches;
    const Ref<ProbeCollector> ref(c);
    w.engine->scene().Destroy(c->gameObject());
    w.Run(0.5);  // no call into a destroyed survivor
    EXPECT_FALSE(ref);
    EXPECT_EQ(searches, before);
}

TEST(CollectorCraftDataTest, EachActionReadsItsSkill) {
    CollectorCraftData d;
    d.movementLevel = 1;
    d.lootingLevel = 2;
    d.crowbarWorkingLevel = 3;
    d.craftLevel = 4;
    d.shovelWorkingLevel = 5;
    d.expeditionLevel = 6;
    d.picklockWorkingLevel = 7;
    d.canisterWorkingLevel = 8;
    using A = CollectAnimationType;
    const std::pair<A, int> table[] = {{A::Movement, 1},   {A::Looting, 2},         {A::CrowbarWorking, 3},
                                       {A::Craft, 4},      {A::ShovelWorking, 5},   {A::Expedition, 6},
                                       {A::PicklockWorking, 7}, {A::CanisterWorking, 8}, {A::PickUp, 0},
                                       {A::Chop, 0},       {A::BatKick, 0},         {A::none, 0}};
    for (const auto& [a, level] : table) EXPECT_EQ(GetItemLevel(d, a), level) << EnumName(a);
    auto copy = Clone(d);
    copy->craftLevel = 9;
    EXPECT_EQ(d.craftLevel, 4);
    EXPECT_EQ(copy->canisterWorkingLevel, 8);
}

TEST(CollectorCopyTest, ASpawnedCopyHasItsOwnRecordAndNoJob) {
    SurvivorWorld w;
    HumanCollector* h = w.Survivor("Template", {0, 0, 0});
    h->collectorData->prefabIndex = 2;
    h->AddNewItemToCollectingList({ResourceType::food, 2});
    h->managerParams = std::make_shared<ResourceManagerParams>();
    HumanCollector copy(*h);
    EXPECT_NE(copy.collectorData, h->collectorData);
    EXPECT_EQ(copy.collectorData->prefabIndex, 2);
    EXPECT_TRUE(copy.requiredList.empty());
    EXPECT_FALSE(copy.managerParams);
    EXPECT_EQ(copy.SOData, h->SOData);
    EXPECT_EQ(copy.backpack.get(), h->backpack.get());
}

}  // namespace
}  // namespace ash
