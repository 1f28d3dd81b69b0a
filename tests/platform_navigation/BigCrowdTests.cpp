// A crowd well above the size where avoidance is held at medium quality still gets
// everyone through a head-on crossing.
#include "NavTestSupport.h"

namespace ash::test {
namespace {

class BigCrowdTest : public ::testing::Test, public NavWorld {
protected:
    void SetUp() override {
        Ground();
        Surface();
    }
};

TEST_F(BigCrowdTest, TwoLinesCrossHeadOnAndEveryoneArrives) {
    const int perLine = NavMeshSystem::kDetailedAvoidanceAgents / 2 + 8;
    std::vector<std::pair<NavMeshAgent*, Vector3>> walkers;
    for (int i = 0; i < perLine; ++i) {
        const float z = -16.0f + 32.0f * static_cast<float>(i) / static_cast<float>(perLine - 1);
        NavMeshAgent* west = Agent("West" + std::to_string(i), {-15, 0, z});
        NavMeshAgent* east = Agent("East" + std::to_string(i), {15, 0, z});
        walkers.push_back({west, {15, 0, z}});
        walkers.push_back({east, {-15, 0, z}});
    }
    for (auto& [a, target] : walkers) {
        a->radius = 0.3f;
        a->stoppingDistance = 0.5f;
        ASSERT_TRUE(a->SetDestination(target));
    }
    ASSERT_GT(static_cast<int>(walkers.size()), NavMeshSystem::kDetailedAvoidanceAgents);
    auto allArrived = [&] {
        for (auto& [a, target] : walkers)
            if (Flat(a->transform()->position(), target) > a->stoppingDistance + 0.3f) return false;
        return true;
    };
    const double took = RunUntil(allArrived, 60);
    // 30 m at 3.5 m/s takes 8.6 s alone; the crossing may cost a few seconds more
    EXPECT_GT(took, 8.0);
    EXPECT_LT(took, 30.0);
    for (auto& [a, target] : walkers)
        EXPECT_LE(Flat(a->transform()->position(), target), a->stoppingDistance + 0.3f) << a->gameObject()->name();
}

}  // namespace
}  // namespace ash::test
