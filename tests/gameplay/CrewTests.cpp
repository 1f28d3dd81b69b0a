// End to end with more hands and more speed: two survivors share one order and its
// assembling; the global speed factor shortens both the walks and the assembling.
#include <gtest/gtest.h>

#include "tests/survivors/SurvivorTestSupport.h"

namespace ash::test {
namespace {

struct CrewRun {
    double took = -1;          ///< order to level 1, seconds
    double assembling = -1;    ///< assembling start to level 1, seconds
    std::vector<AbstractResourceCollector*> crew;  ///< who joined the order
    float agentSpeed = 0;      ///< the first survivor's speed while walking
};

/// A lobby, two storages, three producers and a workbench costing 6 building material and
/// 4 parts (backpacks of 5), assembled in 8 s; `workers` survivors stand at the lobby.
CrewRun Play(int workers, float speedMultiplayer) {
    SurvivorWorld w;
    for (int i = 0; i < workers; ++i) w.Survivor("Worker" + std::to_string(i), {-1.0f + 2.0f * i, 0, -8});
    auto* bench = w.Item("Workbench", ResourceType::workbench, 0, {0, 0, 8});
    bench->SOData->itemsList = {Need(ResourceType::buildingMaterial, 6), Need(ResourceType::parts, 4)};
    bench->SOData->craftParams.craftTime = 8;
    bench->SOData->collectorsCount = workers;
    w.Producer("RubbleA", {9, 0, 2}, ResourceType::buildingMaterial, 50, 2, CollectAnimationType::Chop);
    w.Producer("RubbleB", {-9, 0, 2}, ResourceType::buildingMaterial, 50, 2, CollectAnimationType::Chop);
    w.Producer("Car", {0, 0, 16}, ResourceType::parts, 50, 1, CollectAnimationType::PickUp);
    w.Storage("MaterialsStorage", ResourceType::buildingMaterialStorage, {ResourceType::buildingMaterial}, {5, 0, -12}, 10);
    w.Storage("PartsStorage", ResourceType::partsStorage, {ResourceType::parts}, {-5, 0, -12}, 10);
    w.Finish();
    w.main->speedMultiplayer = speedMultiplayer;

    CrewRun run;
    double assemblingAt = -1;
    bench->OnAssemblingStart.Subscribe(SubscriberKey::Tag(&assemblingAt), [&] { assemblingAt = w.engine->time(); });
    const double orderAt = w.engine->time();
    auto task = w.Order(bench);
    for (const auto& c : task->collectorsList) run.crew.push_back(c.get());
    w.RunUntil([&] { return w.survivors[0]->inMoving; }, 2.0);
    w.Run(0.1);
    run.agentSpeed = w.survivors[0]->agent->speed;
    w.RunUntil([&] { return bench->level == 1; }, 120.0);
    if (bench->level == 1) {
        run.took = w.engine->time() - orderAt;
        run.assembling = w.engine->time() - assemblingAt;
    }
    EXPECT_FLOAT_EQ(bench->GetAlreadyCollectedResource(ResourceType::parts), 0.0f);  // consumed by the level
    return run;
}

TEST(CrewTest, TwoSurvivorsShareTheFetchingAndTheAssembling) {
    const CrewRun one = Play(1, 1);
    const CrewRun two = Play(2, 1);
    ASSERT_GT(one.took, 0);
    ASSERT_GT(two.took, 0);
    EXPECT_EQ(one.crew.size(), 1u);
    ASSERT_EQ(two.crew.size(), 2u);  // both joined at the order
    EXPECT_NE(two.crew[0], two.crew[1]);
    EXPECT_NEAR(one.assembling, 8.0, 0.05);
    EXPECT_NEAR(two.assembling, 4.0, 0.05);  // two workers at the timer
    // three loads (5 and 1 material, 4 parts) done two at a time, then half the assembling
    EXPECT_LT(two.took, one.took - 4.0);
}

TEST(CrewTest, TheSpeedFactorShortensWalksAndAssembling) {
    const CrewRun normal = Play(1, 1);
    const CrewRun fast = Play(1, 2);
    ASSERT_GT(normal.took, 0);
    ASSERT_GT(fast.took, 0);
    EXPECT_FLOAT_EQ(normal.agentSpeed, 3.5f);  // no movement skill, factor 1
    EXPECT_FLOAT_EQ(fast.agentSpeed, 5.5f);    // the factor itself is added
    EXPECT_NEAR(fast.assembling, 4.0, 0.05);   // the assembling time is divided by it
    EXPECT_LT(fast.took, normal.took - 4.0);
}

}  // namespace
}  // namespace ash::test
