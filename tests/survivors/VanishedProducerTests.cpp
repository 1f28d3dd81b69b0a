// Survivors whose producer vanishes under them: loot picked clean by another survivor,
// a producer destroyed, switched off or run dry while the survivor walks to it; a retry
// search left over from an earlier job; a take event from a clip the survivor plays while
// it is not working at a producer.

#include <gtest/gtest.h>

#include "SurvivorTestSupport.h"
#include "producers/LootDestroyResource.h"

namespace ash {
namespace {

using namespace test;

float Given(AbstractResourceProducer* p, ResourceType t) {
    if (!p) return 0.0f;
    auto it = p->resourceGiven.find(t);
    return it == p->resourceGiven.end() ? 0.0f : it->second;
}

/// A survivor is stalled when it is busy collecting with no producer call pending and
/// stays so: its backpack, its producer and its position do not change any more.
struct Snapshot {
    CollectorActionType action;
    float backpack;
    AbstractResourceProducer* producer;
    Vector3 at;
    bool operator==(const Snapshot& o) const {
        return action == o.action && backpack == o.backpack && producer == o.producer && at == o.at;
    }
};
Snapshot Snap(HumanCollector* s) {
    return {s->collectorActionType, s->backpackCollectedCount, s->resourceProducer.get(), s->transform()->position()};
}

TEST(VanishedProducerTest, LootPickedCleanByAnotherSurvivorSendsTheOtherOnItsWay) {
    // two survivors fill the building material storage from one loot object on layer 0
    // (nobody claims it); they take from it together and one of them empties it while the
    // other's portion is still being produced
    SurvivorWorld w;
    HumanCollector* a = w.Survivor("A", {0, 0, 0});
    HumanCollector* b = w.Survivor("B", {0, 0, 1});
    StuffStorage* store =
        w.Storage("Store", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial}, {-6, 0, 0}, 100);
    store->SOData->collectorsCount = 2;
    auto* loot = w.Producer<LootDestroyResource>("Loot", {4, 0, 0}, ResourceType::buildingMaterial, 7, 5,
                                                 CollectAnimationType::PickUp, 1, 0.5f);
    auto* heap = w.Producer("Heap", {14, 0, 10}, ResourceType::buildingMaterial, 100, 1, CollectAnimationType::PickUp, 1,
                            0.5f);
    Ref<AbstractResourceProducer> lootRef(loot);
    w.Finish();

    w.RunUntil([&] { return !lootRef; }, 20.0);
    ASSERT_FALSE(lootRef) << "the loot was never picked clean";
    // both go on: to the heap, or to unload what they carry, and the storage fills up
    w.Run(25.0);
    for (HumanCollector* s : {a, b}) {
        SCOPED_TRACE(s->gameObject()->name());
        const Snapshot before = Snap(s);
        w.Run(3.0);
        EXPECT_FALSE(s->collectorActionType == CollectorActionType::collect && before == Snap(s))
            << "stalled in collect holding " << s->backpackCollectedCount;
    }
    EXPECT_GT(Given(heap, ResourceType::buildingMaterial), 0.0f);
    EXPECT_GT(store->GetStorageFillingSpace(ResourceType::buildingMaterial), 7.0f);
}

TEST(VanishedProducerTest, ProducerGoneWhileWalkingMeansANewSearch) {
    enum class Fate { destroyed, switchedOff, ranDry };
    struct Case {
        const char* name;
        Fate fate;
    };
    for (const Case k : {Case{"destroyed", Fate::destroyed}, Case{"switched off", Fate::switchedOff},
                         Case{"ran dry", Fate::ranDry}}) {
        SCOPED_TRACE(k.name);
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Walker", {0, 0, 0});
        w.Storage("Store", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial}, {-6, 0, 0}, 100);
        auto* target = w.Producer("Target", {0, 0, 15}, ResourceType::buildingMaterial, 50, 5,
                                  CollectAnimationType::PickUp, 1, 0.5f);
        auto* other = w.Producer("Other", {12, 0, 0}, ResourceType::buildingMaterial, 50, 1,
                                 CollectAnimationType::PickUp, 1, 0.5f);
        Ref<AbstractResourceProducer> targetRef(target);
        w.Finish();
        w.RunUntil([&] { return s->resourceProducer.get() == target && s->inMoving; }, 5.0);
        ASSERT_EQ(s->resourceProducer.get(), target);
        w.Run(0.5);
        ASSERT_TRUE(s->inMoving);
        switch (k.fate) {
            case Fate::destroyed: w.engine->scene().Destroy(target->gameObject()); break;
            case Fate::switchedOff: target->isEnable = false; break;
            case Fate::ranDry: target->resourceGiven[ResourceType::buildingMaterial] = 50; target->isEnable = false; break;
        }
        w.RunUntil([&] { return Given(other, ResourceType::buildingMaterial) > 0.0f; }, 15.0);
        EXPECT_GT(Given(other, ResourceType::buildingMaterial), 0.0f);
        EXPECT_EQ(s->resourceProducer.get(), other);
        if (targetRef) {
            EXPECT_EQ(Given(target, ResourceType::buildingMaterial), k.fate == Fate::ranDry ? 50.0f : 0.0f);
        }
    }
}

/// A move order for one survivor to `target` (stopping distance 1); counts arrivals.
std::shared_ptr<CollectResourceTask> MoveOrder(SurvivorWorld& w, HumanCollector* s, GameObject* target, int& arrivals) {
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->needCollectorsCount = 1;
    task->target = target->transform();
    task->needCollectorsList.emplace_back(s);
    task->OnReachedDestination = [&arrivals](AbstractResourceCollector*) { ++arrivals; };
    w.scheduler->CreateMoveTask(task);
    return task;
}

TEST(LeftoverSearchTest, AMoveOrderDropsTheSearchOfTheEarlierJob) {
    struct Case {
        const char* name;
        double orderedAfter;  ///< seconds into the fetch job
        int notFoundBefore;   ///< "Resource Not Founded" lines before the move order
    };
    // at once: the first search (0.2 s after the job starts) is still pending; after 1 s
    // the survivor has found nothing and waits for its 3 s retry
    for (const Case k : {Case{"first search pending", 0.0, 0}, Case{"retry pending", 1.0, 1}}) {
        SCOPED_TRACE(k.name);
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Seeker", {0, 0, 0});
        auto* item = w.Item("Radio", ResourceType::generator, 0, {0, 0, 6});
        item->SOData->itemsList.push_back(Need(ResourceType::parts, 2));
        GameObject* door = w.Object("Door", {0, 0, 20});
        w.Finish();
        w.Order(item);
        w.Run(k.orderedAfter);
        ASSERT_EQ(w.LogCount("Resource Not Founded"), k.notFoundBefore);
        if (k.notFoundBefore > 0) ExpectLogged("Resource Not Founded: parts, CraftItem: generator");
        // the order is withdrawn and the survivor is sent to the door
        s->isBusy = false;
        int arrivals = 0;
        MoveOrder(w, s, door, arrivals);
        // parts turn up meanwhile: the stale search must not send the survivor there
        w.Producer("Parts", {-8, 0, 0}, ResourceType::parts, 10, 1, CollectAnimationType::PickUp);
        // the walk (about 5 s) outlasts the stale search's time
        const double walked = w.RunUntil([&] { return arrivals > 0; }, 10.0);
        EXPECT_GT(walked + k.orderedAfter, 4.5);
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(s->collectorActionType, CollectorActionType::moveFinished);
        EXPECT_EQ(w.LogCount("Resource Not Founded"), k.notFoundBefore);
        EXPECT_FALSE(s->resourceProducer);
        EXPECT_LT(FlatDistance(s->transform()->position(), door->transform()->position()), 2.5f);
    }
}

TEST(TakeEventTest, TakeEventsActOnlyForASurvivorCollectingAtItsProducer) {
    struct Case {
        const char* name;
        CollectorActionType action;
        bool withEntry;
        bool takes;
    };
    for (const Case k : {Case{"on a move order", CollectorActionType::move, true, false},
                         Case{"arrived on a move order", CollectorActionType::moveFinished, false, false},
                         Case{"idle", CollectorActionType::none, false, false},
                         Case{"collecting", CollectorActionType::collect, true, true}}) {
        for (const char* event : {"ShowPickUpVFX", "ShowWoodChopVFX", "ShowHitStoneVFX"}) {
            SCOPED_TRACE(std::string(k.name) + ", " + event);
            SurvivorWorld w;
            HumanCollector* s = w.Survivor("Opener", {0, 0, 0});
            s->isEnable = false;  // takes no jobs: the test sets its state
            auto* earlier = w.Producer("Earlier", {2, 0, 0}, ResourceType::buildingMaterial, 10, 1,
                                       CollectAnimationType::PickUp, 1, 0.5f);
            w.Finish();
            s->resourceProducer = Ref<AbstractResourceProducer>(earlier);
            s->collectorActionType = k.action;
            if (k.withEntry) {
                auto entry = std::make_shared<CollectablesItemCount>(ResourceType::buildingMaterial, 3.0f);
                s->requiredList.push_back(entry);
                s->requiredItemCount = entry;
                s->needResourceCount = 3.0f;
            }
            s->CallMethod(event);
            EXPECT_FALSE(s->IsInvoking("LetsCollectIt"));
            w.Run(0.7);
            EXPECT_FALSE(w.Logged("WantToTakeResource"));
            EXPECT_EQ(Given(earlier, ResourceType::buildingMaterial), k.takes ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(s->backpackCollectedCount, k.takes ? 1.0f : 0.0f);
        }
    }
}

}  // namespace
}  // namespace ash
