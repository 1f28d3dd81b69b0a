// Orders that must be seen through to the level, through the frame loop: a crowd of
// survivors on one item, producers whose work has no clip, a backpack that fills before
// its portion is complete, and a producer whose maximum rises while a portion waits.
#include <gtest/gtest.h>

#include "tests/survivors/SurvivorTestSupport.h"

namespace ash::test {
namespace {

// The demo's survivors: agents of radius 0.4 around an item with stopping distance 1.5.
// The standing points are 0.7 apart, so the first ones to arrive block the last; a
// survivor close to the item that gets no nearer its point counts as there, and the
// assembling starts with the whole crew. Three walk side by side to an item whose price
// is already in (a craft order); six fetch the price first, crowding the heap as well.
TEST(CrowdedItemTest, TheWholeCrewAtOneItemStartsTheAssembling) {
    struct Setup {
        int crew;
        bool priceDelivered;
    };
    for (const Setup k : {Setup{3, true}, Setup{6, false}, Setup{6, true}}) {
        SCOPED_TRACE(std::to_string(k.crew) + (k.priceDelivered ? " crafting" : " fetching"));
        SurvivorWorld w;
        for (int i = 0; i < k.crew; ++i) {
            const float x = static_cast<float>(i) * 2.0f - static_cast<float>(k.crew - 1);
            w.Survivor("Worker" + std::to_string(i), {x, 0, -8})->GetComponent<NavMeshAgent>()->radius = 0.4f;
        }
        auto* axe = w.Item("Axe", ResourceType::axe, 0, {0, 0, 8}, 1.5f);
        const float price = k.priceDelivered ? 1.0f : 5.0f * static_cast<float>(k.crew);
        axe->SOData->itemsList = {Need(ResourceType::buildingMaterial, price)};
        axe->SOData->collectorsCount = k.crew;
        axe->SOData->craftParams.craftTime = 4;
        w.Producer("Rubble", {0, 0, -2}, ResourceType::buildingMaterial, 500, 2, CollectAnimationType::Chop, 5, 0.5f);
        w.Finish();
        if (k.priceDelivered) axe->ReceiveResource(ResourceType::buildingMaterial, price, false);

        auto task = w.Order(axe);
        ASSERT_EQ(task->collectorsList.size(), static_cast<size_t>(k.crew));
        int mostWorkers = 0;
        std::vector<float> distances;  // from the item, when the whole crew works at it
        w.RunUntil(
            [&] {
                mostWorkers = std::max(mostWorkers, axe->craftTimer.count);
                if (distances.empty() && axe->craftTimer.count == k.crew)
                    for (HumanCollector* h : w.survivors)
                        distances.push_back(FlatDistance(h->transform()->position(), axe->transform()->position()));
                return axe->level == 1;
            },
            90.0);
        EXPECT_EQ(axe->level, 1);
        EXPECT_EQ(mostWorkers, k.crew) << "not every survivor got to work at the item";
        for (float d : distances) EXPECT_LE(d, 1.5f + 1.0f + 0.05f);
    }
}

// A producer left at the default animation (none) has no clip whose events take: the
// survivor takes at once, as from a looting producer, and the order reaches its level.
TEST(ClipLessProducerTest, ASurvivorTakesAtOnceFromAProducerWithoutAWorkClip) {
    enum class Source { storage, heap };
    for (Source source : {Source::storage, Source::heap}) {
        SCOPED_TRACE(source == Source::storage ? "storage" : "heap");
        SurvivorWorld w;
        w.Survivor("Worker", {0, 0, 0});
        auto* bench = w.Item("Workbench", ResourceType::workbench, 0, {0, 0, 8});
        bench->SOData->itemsList = {Need(ResourceType::buildingMaterial, 7)};
        bench->SOData->craftParams.craftTime = 2;
        StuffStorage* store = w.Storage("MaterialsStorage", ResourceType::buildingMaterialStorage,
                                        {ResourceType::buildingMaterial}, {6, 0, 0}, 20);
        auto* dispenser = store->GetComponent<StorageResourceProducer>();
        AbstractResourceProducer* heap = nullptr;
        if (source == Source::storage) {
            dispenser->animationType = CollectAnimationType::none;
        } else {
            dispenser->isEnable = false;
            heap = w.Producer("Heap", {-6, 0, 0}, ResourceType::buildingMaterial, 50, 1, CollectAnimationType::none, 1,
                              0.5f);
        }
        w.Finish();
        if (source == Source::storage) store->ReceiveResource(ResourceType::buildingMaterial, 10, false);

        w.Order(bench);
        w.RunUntil([&] { return bench->level == 1; }, 60.0);
        EXPECT_EQ(bench->level, 1);
        if (source == Source::storage) {
            EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(ResourceType::buildingMaterial), 3);
        } else {
            EXPECT_FLOAT_EQ(heap->resourceGiven[ResourceType::buildingMaterial], 7);
        }
        // nothing played a work clip
        EXPECT_EQ(w.survivors[0]->GetComponent<Animator>()->EventCount("ShowPickUpVFX"), 0);
    }
}

// Food loads were planned for a backpack of 5; the survivor carries only 3 when it fetches.
// What the full backpack left of its portion stays owed, on the order's queue, and the
// item levels only once all 8 are in.
TEST(OwedPortionTest, TheRestOfAPortionABackpackCouldNotHoldIsFetchedBeforeTheItemLevels) {
    SurvivorWorld w;
    w.Survivor("Worker", {0, 0, 0});
    auto* kitchen = w.Item("Kitchen", ResourceType::workbench, 0, {0, 0, 8});
    kitchen->SOData->itemsList = {Need(ResourceType::food, 8)};
    kitchen->SOData->craftParams.craftTime = 2;
    auto* bush = w.Producer("Bush", {6, 0, 4}, ResourceType::food, 50, 1, CollectAnimationType::PickUp, 1, 0.3f);
    w.Finish();

    float atAssembling = -1;
    kitchen->OnAssemblingStart.Subscribe(SubscriberKey::Tag(&atAssembling),
                                         [&] { atAssembling = kitchen->GetAlreadyCollectedResource(ResourceType::food); });
    auto task = w.Order(kitchen);
    ASSERT_EQ(task->needCollectablesQueue.size(), 1u);  // 5 taken by the survivor, 3 queued
    for (CollectorPrefs& p : w.collectorSO->levelCollectingList)
        if (p.resourceType == ResourceType::food) p.capacity = 3;

    w.RunUntil([&] { return kitchen->level == 1; }, 90.0);
    EXPECT_EQ(kitchen->level, 1);
    EXPECT_FLOAT_EQ(atAssembling, 8);
    EXPECT_FLOAT_EQ(bush->resourceGiven[ResourceType::food], 8);
}

// A producer whose stock grows with its level rises a level while a take waits. What it
// gives always reaches the backpack (and the item) or stays in the producer, and the
// survivor never has two takes running.
TEST(GivenUnitsTest, ALevelRiseDuringATakeHandsOutNothingCountedNowhere) {
    SurvivorWorld w;
    HumanCollector* worker = w.Survivor("Worker", {0, 0, 0});
    auto* bench = w.Item("Workbench", ResourceType::workbench, 0, {0, 0, 8});
    bench->SOData->itemsList = {Need(ResourceType::buildingMaterial, 3)};
    bench->SOData->craftParams.craftTime = 2;
    auto* farm = w.Producer("Farm", {5, 0, 3}, ResourceType::buildingMaterial, 2, 1, CollectAnimationType::Looting, 1, 1.0f);
    farm->isMaxCountDependsOnLevel = true;
    w.Finish();

    w.Order(bench);
    // the level rises halfway through the second portion
    w.RunUntil([&] { return farm->resourceGiven[ResourceType::buildingMaterial] >= 1.0f; }, 30.0);
    w.Run(0.5);
    farm->level = 2;
    float mostGiven = 0;
    const double took = w.RunUntil(
        [&] {
            const float given = farm->resourceGiven[ResourceType::buildingMaterial];
            const float held = worker->backpackCollectedCount + bench->GetAlreadyCollectedResource(ResourceType::buildingMaterial);
            mostGiven = std::max(mostGiven, given);
            // between a take's booking and the backpack there is no frame
            EXPECT_FLOAT_EQ(given, held + (bench->level == 1 ? 3.0f : 0.0f)) << "at " << w.engine->time();
            return bench->level == 1;
        },
        60.0);
    EXPECT_LT(took, 60.0);
    EXPECT_EQ(bench->level, 1);
    w.Run(3.0);
    EXPECT_FLOAT_EQ(farm->resourceGiven[ResourceType::buildingMaterial], 3);
    EXPECT_FLOAT_EQ(farm->GetRemainResourceCount(ResourceType::buildingMaterial), 1);
}

}  // namespace
}  // namespace ash::test
