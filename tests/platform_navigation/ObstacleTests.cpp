// Obstacles: cut out of the mesh (carving) or steered around.
#include "NavTestSupport.h"

namespace ash::test {
namespace {

// A corridor 4 m wide between two walls running the ground's whole length.
class CorridorTest : public ::testing::Test, public NavWorld {
protected:
    GameObject* block = nullptr;
    NavMeshObstacle* obstacle = nullptr;
    void SetUp() override {
        Ground();
        Box("North", {0, 1.5f, 2.5f}, {40, 3, 1});
        Box("South", {0, 1.5f, -2.5f}, {40, 3, 1});
        Surface();
        block = scene().CreateObject("Crate");
        block->transform()->SetPosition({0, 1, 0});
        obstacle = block->AddComponent<NavMeshObstacle>();
        obstacle->size = {1, 2, 4};
        obstacle->carving = true;
    }
    bool Through() { return NavMesh::HasPath({-8, 0, 0}, {8, 0, 0}); }
};

TEST_F(CorridorTest, CarvingObstacleClosesTheCorridorUntilSwitchedOff) {
    EXPECT_TRUE(Through());  // cut at the next navigation step
    engine->Step();
    EXPECT_FALSE(Through());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3, NavMesh::AllAreas));
    EXPECT_GE(std::fabs(hit.position.x), 0.9f);  // half its size plus the agent's radius
    nlohmann::json out;
    nav().Dump(out);
    EXPECT_EQ(out["obstacles"][0]["carved"], true);

    obstacle->SetEnabled(false);
    EXPECT_TRUE(Through());
    obstacle->SetEnabled(true);
    engine->Step();
    EXPECT_FALSE(Through());
    block->SetActive(false);
    EXPECT_TRUE(Through());
}

TEST_F(CorridorTest, CarveFollowsTheObstacleOnceItStandsStill) {
    engine->Step();
    ASSERT_FALSE(Through());
    // moved out of the corridor: the old cut is lifted at once, the new one waits until it stands
    block->transform()->SetPosition({0, 1, 10});
    engine->Step();
    EXPECT_TRUE(Through());
    EXPECT_TRUE(NavMesh::HasPath({-3, 0, 10}, {3, 0, 10}));
    NavMeshHit hit;
    engine->RunFor(obstacle->carvingTimeToStationary * 0.5);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 10}, hit, 0.3f, NavMesh::AllAreas));
    engine->RunFor(obstacle->carvingTimeToStationary * 0.5 + 0.1);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 10}, hit, 0.3f, NavMesh::AllAreas));
    // a move below the threshold leaves the cut where it is
    block->transform()->SetPosition({0.05f, 1, 10});
    engine->Step();
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 10}, hit, 0.3f, NavMesh::AllAreas));
}

TEST_F(CorridorTest, CutSurvivesARebuildOfTheTilesUnderIt) {
    engine->Step();
    ASSERT_FALSE(Through());
    NavMeshSurface* s = NavMeshSurface::activeSurfaces().front();
    Box("Pebble", {1.5f, 0.1f, 1.2f}, {0.3f, 0.2f, 0.3f});  // changes the obstacle's tile
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(*s->navMeshData(), s->GetBuildSettings(), s->CollectSources(),
                                                  s->navMeshData()->sourceBounds()));
    EXPECT_GE(s->navMeshData()->lastRebuiltTiles(), 1);
    EXPECT_FALSE(Through());
}

TEST_F(CorridorTest, CapsuleObstacleCutsACircle) {
    obstacle->shape = NavMeshObstacleShape::Capsule;
    obstacle->radius = 0.6f;
    engine->Step();
    NavMeshHit hit;
    // the cut (0.6 m plus the agent's 0.5 m around the axis) leaves a lane on each side of
    // the 3 m the agents' centres may use
    EXPECT_TRUE(Through());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.9f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 1.4f}, hit, 0.2f, NavMesh::AllAreas));
}

TEST_F(CorridorTest, AgentsStepAroundAnObstacleThatDoesNotCarve) {
    obstacle->carving = false;
    obstacle->size = {1, 2, 1};
    NavMeshAgent* a = Agent("Walker", {-8, 0, 0.1f});
    ASSERT_TRUE(a->SetDestination({8, 0, 0.1f}));
    engine->Step();
    EXPECT_TRUE(Through());  // the mesh is untouched
    float closest = 1e9f;
    for (int i = 0; i < 30 * 8; ++i) {
        engine->Step();
        closest = std::min(closest, Flat(a->transform()->position(), block->transform()->position()));
    }
    // it kept clear of the crate (half its size and its own radius, less a little squeeze)
    EXPECT_GT(closest, 0.5f + a->radius - 0.2f);
    EXPECT_LT(Flat(a->transform()->position(), {8, 0, 0.1f}), 0.5f);
    // the stand-ins for the obstacle are not agents of the dump
    nlohmann::json out;
    nav().Dump(out);
    EXPECT_EQ(out["agents"].size(), 1u);
    EXPECT_EQ(out["obstacles"][0]["carved"], false);
}

}  // namespace
}  // namespace ash::test
