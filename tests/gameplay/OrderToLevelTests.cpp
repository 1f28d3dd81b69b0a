// End to end: a player's craft order brings the item to level 1 through the whole road:
// the scheduler splits the price into backpack loads, a survivor walks to the producers
// it prefers, takes in timed portions, unloads at the item, and crafts it.
#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "tests/survivors/SurvivorTestSupport.h"

namespace ash::test {
namespace {

struct Outcome {
    double orderAt = 0;
    double assemblingAt = -1;
    double levelAt = -1;
    std::vector<std::pair<ResourceType, float>> deliveries;
    std::map<ResourceType, float> seen;  ///< the item's counts at the last delivery
};

// A lobby, two storages, three producers and one craft item, one survivor.
struct OrderWorld {
    SurvivorWorld w;
    HumanCollector* worker = nullptr;
    SurvItem* bench = nullptr;
    SurvProducer* rubble = nullptr;
    SurvProducer* heap = nullptr;
    SurvProducer* car = nullptr;
    StuffStorage* materials = nullptr;
    StuffStorage* partsStore = nullptr;

    // layout (metres): the survivor at the origin, the bench 8 ahead, the rubble 8 to the
    // right and the car 8 to the left; the heap sits close to the bench but is preferred less
    static constexpr float kProduceTime = 0.5f;
    static constexpr float kCraftTime = 4.0f;

    explicit OrderWorld(uint64_t seed = 3) : w(seed) {
        worker = w.Survivor("Worker", {0, 0, 0});
        bench = w.Item("Workbench", ResourceType::workbench, 0, {0, 0, 8});
        bench->SOData->itemsList = {Need(ResourceType::buildingMaterial, 6), Need(ResourceType::parts, 4)};
        bench->SOData->craftParams.craftTime = kCraftTime;
        rubble = w.Producer("Rubble", {8, 0, 0}, ResourceType::buildingMaterial, 50, 2, CollectAnimationType::Chop, 1,
                            kProduceTime);
        heap = w.Producer("Heap", {3, 0, 6}, ResourceType::buildingMaterial, 50, 1, CollectAnimationType::Chop, 1,
                          kProduceTime);
        car = w.Producer("Car", {-8, 0, 0}, ResourceType::parts, 50, 1, CollectAnimationType::PickUp, 1, kProduceTime);
        materials = w.Storage("MaterialsStorage", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial},
                              {4, 0, -6}, 10);
        partsStore = w.Storage("PartsStorage", ResourceType::partsStorage, {ResourceType::parts}, {-4, 0, -6}, 10);
        w.Finish();
    }

    Outcome OrderAndWait(double limit) {
        Outcome out;
        // each unload raises OnReceiveResource: the type whose count grew is the delivery
        bench->OnReceiveResource.Subscribe(SubscriberKey::Tag(this), [this, &out] {
            for (const auto& e : bench->collectedList) {
                float& seen = out.seen[e.resourceType];
                if (e.count > seen + 1e-4f) out.deliveries.emplace_back(e.resourceType, e.count - seen);
                seen = e.count;
            }
        });
        bench->OnAssemblingStart.Subscribe(SubscriberKey::Tag(&out), [this, &out] { out.assemblingAt = w.engine->time(); });
        out.orderAt = w.engine->time();
        w.Order(bench);
        w.RunUntil([&] { return bench->level == 1; }, limit);
        if (bench->level == 1) out.levelAt = w.engine->time();
        return out;
    }
};

class OrderToLevelSeeds : public ::testing::TestWithParam<uint64_t> {};

// The random parts (idle report intervals, the pick-up trigger's delay) move the run a
// little with the seed, never out of the band the data set.
TEST_P(OrderToLevelSeeds, AnOrderBringsTheItemToLevelOneInTheTimeItsDataAsk) {
    OrderWorld o(GetParam());
    const Outcome out = o.OrderAndWait(120.0);
    ASSERT_GT(out.levelAt, 0) << "the workbench never reached level 1";
    EXPECT_EQ(o.bench->level, 1);
    EXPECT_FALSE(o.bench->isInImproveProgress);

    // prices and capacities: 6 building material in loads of 5 and 1, then 4 parts
    using D = std::pair<ResourceType, float>;
    EXPECT_THAT(out.deliveries, ::testing::ElementsAre(D{ResourceType::buildingMaterial, 5.0f},
                                                       D{ResourceType::buildingMaterial, 1.0f},
                                                       D{ResourceType::parts, 4.0f}));
    // the preferred producer gave the material, the nearer but less preferred heap nothing
    EXPECT_FLOAT_EQ(o.rubble->resourceGiven[ResourceType::buildingMaterial], 6);
    EXPECT_FLOAT_EQ(o.heap->resourceGiven[ResourceType::buildingMaterial], 0);
    EXPECT_FLOAT_EQ(o.car->resourceGiven[ResourceType::parts], 4);
    // the finished level consumed what was delivered
    EXPECT_FLOAT_EQ(o.bench->GetAlreadyCollectedResource(ResourceType::buildingMaterial), 0);

    // the assembling: one worker, no craft skill, speed 1 → exactly its craft time
    ASSERT_GT(out.assemblingAt, 0);
    EXPECT_NEAR(out.levelAt - out.assemblingAt, OrderWorld::kCraftTime, 0.05);

    // the whole road: at least the walking (3.5 m/s on straight lines between standing
    // circles), the produce time of every unit, the searches (0.2 s per load), the
    // unloads (0.2 s each) and the assembling; at most that plus, per take, the wait for
    // the work clip's event (half a clip: 1 s at 1.4 for the chop, 1 s at 1 for the
    // pick-up, whose trigger also comes up to 0.3 s late) and half a second per walk for
    // starting and stopping
    const float speed = 3.5f;
    const float toRubble = 8.0f - 1.0f;
    const float benchToProducer = std::sqrt(8.0f * 8.0f + 8.0f * 8.0f) - 1.0f - 1.5f;
    const double walking = (toRubble + 5 * benchToProducer) / speed;
    const double producing = 10 * OrderWorld::kProduceTime;
    const double fixedWaits = 3 * 0.2 + 3 * 0.2;
    const double lower = walking + producing + fixedWaits + OrderWorld::kCraftTime;
    const double clipWaits = 6 * (0.5 / 1.4) + 4 * (0.5 + 0.3);
    const double upper = lower + clipWaits + 6 * 0.5;
    const double took = out.levelAt - out.orderAt;
    EXPECT_GE(took, lower);
    EXPECT_LE(took, upper);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OrderToLevelSeeds, ::testing::Values(0u, 3u, 17u, 12345u));

TEST(OrderToLevelTest, TheSameSceneAndSeedGiveTheSameRun) {
    OrderWorld a;
    OrderWorld b;
    const Outcome ra = a.OrderAndWait(120.0);
    const Outcome rb = b.OrderAndWait(120.0);
    ASSERT_GT(ra.levelAt, 0);
    EXPECT_EQ(ra.levelAt, rb.levelAt);
    EXPECT_EQ(ra.assemblingAt, rb.assemblingAt);
    EXPECT_EQ(a.worker->transform()->position(), b.worker->transform()->position());
}

TEST(OrderToLevelTest, AfterTheOrderTheSurvivorFillsTheStorages) {
    OrderWorld o;
    ASSERT_GT(o.OrderAndWait(120.0).levelAt, 0);
    // its report finds no order: the storage filler books a load of the preferred
    // producer's type at the storage that keeps it
    o.w.Run(0.5);
    EXPECT_FLOAT_EQ(o.materials->GetInProcessCollectingResourceCount(ResourceType::buildingMaterial), 5);
    ASSERT_NE(o.worker->managerParams, nullptr);
    EXPECT_EQ(o.worker->managerParams->storage.get(), o.materials);
    o.w.RunUntil([&] { return o.materials->GetStorageFillingSpace(ResourceType::buildingMaterial) > 0; }, 60.0);
    EXPECT_FLOAT_EQ(o.materials->GetStorageFillingSpace(ResourceType::buildingMaterial), 5);
    EXPECT_FLOAT_EQ(o.rubble->resourceGiven[ResourceType::buildingMaterial], 11);
}

}  // namespace
}  // namespace ash::test
