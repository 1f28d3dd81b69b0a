// Agents: walking to a destination, arriving, stopping, warping, being switched off.
#include "NavTestSupport.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

class OpenGroundTest : public ::testing::Test, public NavWorld {
protected:
    void SetUp() override {
        Ground();
        Surface();
    }
    bool Arrived(NavMeshAgent* a) {
        return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance;
    }
};

TEST_F(OpenGroundTest, AgentCrossesTheMapInTheTimeItsSpeedAllows) {
    NavMeshAgent* a = Agent("Walker", {-15, 0, -15});
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->isOnNavMesh());
    const Vector3 target{15, 0, 15};
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));

    engine->Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    const float dist = Flat({-15, 0, -15}, target);
    EXPECT_NEAR(a->remainingDistance(), dist, 0.6f);
    EXPECT_GT(a->desiredVelocity().magnitude(), 0.1f);

    double t = RunUntil([&] { return Arrived(a); }, 60);
    ASSERT_TRUE(Arrived(a)) << "remaining " << a->remainingDistance();
    // at 3.5 m/s, with a short speed-up (8 m/s²) and the slow-down at the end
    const double ideal = (dist - a->stoppingDistance) / a->speed;
    EXPECT_GE(t, ideal - 0.1);
    EXPECT_LE(t, ideal * 1.15 + 0.5);
    EXPECT_LE(Flat(a->transform()->position(), target), a->stoppingDistance + 0.05f);
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.2f);
    // it faces the way it walked (north-east)
    EXPECT_NEAR(a->transform()->eulerAngles().y, 45.0f, 5.0f);

    // standing: no wish to move, and it stays
    engine->Step();
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero());
    Vector3 at = a->transform()->position();
    engine->RunFor(2.0);
    EXPECT_LT(Flat(a->transform()->position(), at), 0.05f);
    EXPECT_TRUE(a->hasPath());
}

TEST_F(OpenGroundTest, SpeedAndAccelerationShapeTheWalk) {
    NavMeshAgent* slow = Agent("Slow", {-15, 0, -5}, 2.0f);
    NavMeshAgent* fast = Agent("Fast", {-15, 0, 5}, 6.0f);
    slow->SetDestination({15, 0, -5});
    fast->SetDestination({15, 0, 5});
    engine->RunFor(2.0);
    // two seconds in: each has covered about its speed times the time, less the speed-up
    EXPECT_NEAR(slow->transform()->position().x + 15, 2.0f * 2.0f - 0.25f, 0.4f);
    EXPECT_NEAR(fast->transform()->position().x + 15, 6.0f * 2.0f - 2.25f, 0.6f);
    EXPECT_NEAR(fast->velocity().magnitude(), 6.0f, 0.1f);
    // a speed change applies on the next step
    fast->speed = 1.0f;
    engine->RunFor(1.0);
    EXPECT_NEAR(fast->velocity().magnitude(), 1.0f, 0.1f);
}

TEST_F(OpenGroundTest, WarpMovesAtOnceAndForgetsThePath) {
    NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
    a->SetDestination({10, 0, 0});
    engine->RunFor(1.0);
    ASSERT_TRUE(a->hasPath());
    ASSERT_TRUE(a->Warp({5, 0.7f, 12}));
    // the mesh point under the asked one, at once, without a frame passing
    EXPECT_NEAR(Flat(a->transform()->position(), {5, 0, 12}), 0.0f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.2f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero());
    engine->RunFor(1.0);
    EXPECT_NEAR(Flat(a->transform()->position(), {5, 0, 12}), 0.0f, 0.05f);
    // a point far from any mesh cannot be warped to; the agent stays
    EXPECT_FALSE(a->Warp({5, 50, 12}));
    EXPECT_NEAR(Flat(a->transform()->position(), {5, 0, 12}), 0.0f, 0.05f);
}

TEST_F(OpenGroundTest, DisablingStopsTheAgentWhereItIs) {
    ExpectLogged("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");  // asked again once off
    NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
    a->SetDestination({10, 0, 0});
    engine->RunFor(1.0);
    a->SetEnabled(false);
    Vector3 at = a->transform()->position();
    EXPECT_GT(at.x, -9.0f);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->velocity(), Vector3::zero());
    engine->RunFor(2.0);
    EXPECT_EQ(a->transform()->position(), at);
    // asking a disabled agent to walk is an error
    EXPECT_FALSE(a->SetDestination({10, 0, 5}));
    ExpectLogged("can only be called on an active agent");
    // switched on again it stands where it was, without the old path
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    engine->RunFor(1.0);
    EXPECT_LT(Flat(a->transform()->position(), at), 0.01f);
    // the same for an object switched off
    a->SetDestination({10, 0, 0});
    engine->RunFor(0.5);
    a->gameObject()->SetActive(false);
    Vector3 at2 = a->transform()->position();
    engine->RunFor(1.0);
    EXPECT_EQ(a->transform()->position(), at2);
}

TEST_F(OpenGroundTest, StoppedAgentKeepsItsPathAndWalksOnWhenReleased) {
    NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
    a->SetDestination({10, 0, 0});
    engine->RunFor(0.5);
    a->SetIsStopped(true);
    engine->RunFor(1.0);  // it brakes
    Vector3 at = a->transform()->position();
    engine->RunFor(1.0);
    EXPECT_LT(Flat(a->transform()->position(), at), 0.01f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero());
    float left = a->remainingDistance();
    EXPECT_NEAR(left, 10.0f - at.x, 0.05f);
    a->SetIsStopped(false);
    engine->RunFor(1.0);
    EXPECT_LT(a->remainingDistance(), left - 2.0f);
}

TEST_F(OpenGroundTest, StoppingDistanceHoldsTheAgentShortOfTheTarget) {
    NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
    a->stoppingDistance = 3.0f;
    a->SetDestination({10, 0, 0});
    RunUntil([&] { return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance; }, 20);
    engine->RunFor(1.0);
    float x = a->transform()->position().x;
    EXPECT_GT(x, 10.0f - 3.0f - 0.6f);
    EXPECT_LT(x, 10.0f - 3.0f + 0.05f);
    EXPECT_EQ(a->desiredVelocity(), Vector3::zero());
    // a new destination further on sets it walking again
    a->SetDestination({15, 0, 0});
    engine->RunFor(2.0);
    EXPECT_GT(a->transform()->position().x, x + 3.0f);
}

TEST_F(OpenGroundTest, MovingTheTransformMovesTheAgent) {
    NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
    a->SetDestination({10, 0, 0});
    engine->RunFor(0.5);
    a->transform()->SetPosition({0, 0, 10});
    engine->Step();
    // it carries on from there towards the same destination
    EXPECT_LT(Flat(a->transform()->position(), {0, 0, 10}), 0.5f);
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    engine->RunFor(1.0);
    EXPECT_NEAR(a->remainingDistance(), Flat(a->transform()->position(), {10, 0, 0}), 0.1f);
    EXPECT_NEAR(a->destination().x, 10.0f, 0.05f);
}

TEST_F(OpenGroundTest, DestinationIsSnappedToTheMesh) {
    NavMeshAgent* a = Agent("Walker", {0, 0, 0});
    // inside nothing, above the ground: the point on the ground under it
    EXPECT_TRUE(a->SetDestination({5, 3, 5}));
    EXPECT_NEAR(a->destination().y, 0.0f, 0.2f);
    EXPECT_NEAR(Flat(a->destination(), {5, 0, 5}), 0.0f, 1e-3f);
    // off the ground's edge by 5 m: its edge
    EXPECT_TRUE(a->SetDestination({25, 0, 0}));
    EXPECT_NEAR(a->destination().x, 19.5f, 0.4f);
    // far out of reach: refused, the old destination stays
    EXPECT_FALSE(a->SetDestination({80, 0, 0}));
    EXPECT_NEAR(a->destination().x, 19.5f, 0.4f);
}

TEST(AgentPlacementTest, AgentWaitsOffTheMeshUntilOneIsBuilt) {
    NavWorld w;
    w.Ground();
    NavMeshAgent* a = w.Agent("Early", {3, 0.4f, 3});
    EXPECT_FALSE(a->isOnNavMesh());
    ExpectLogged("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    NavMeshSurface* s = w.scene().CreateObject("Surface")->AddComponent<NavMeshSurface>();
    s->bakeOnEnable = false;  // nothing built yet
    w.engine->Step();
    EXPECT_FALSE(a->isOnNavMesh());
    s->BuildNavMesh();
    w.engine->Step();
    ASSERT_TRUE(a->isOnNavMesh());
    // placed on the ground under it
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.2f);
    EXPECT_TRUE(a->SetDestination({0, 0, 0}));
    // a surface switched off takes its mesh away from the agent
    s->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
    s->SetEnabled(true);
    w.engine->Step();
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST(AgentPlacementTest, AgentOfAnotherTypeIgnoresTheMesh) {
    NavWorld w;
    w.Ground();
    w.Surface()->agentTypeID = 0;
    NavMeshAgent* truck = w.Agent("Truck", {0, 0, 0});
    truck->SetEnabled(false);
    truck->agentTypeID = 7;
    truck->SetEnabled(true);
    w.engine->Step();
    EXPECT_FALSE(truck->isOnNavMesh());
    // a second surface for its type lets it on
    NavMeshSurface* big = w.Surface();
    big->agentTypeID = 7;
    big->agentRadius = 1.5f;
    w.engine->Step();
    EXPECT_TRUE(truck->isOnNavMesh());
    NavMeshHit hit;
    // queries by type see only that type's mesh: it keeps 1.5 m from the ground's edge
    ASSERT_TRUE(NavMesh::SamplePosition({25, 0, 0}, hit, 8, NavMeshQueryFilter{7, NavMesh::AllAreas}));
    EXPECT_NEAR(hit.position.x, 18.5f, 0.4f);
    ASSERT_TRUE(NavMesh::SamplePosition({25, 0, 0}, hit, 8, NavMeshQueryFilter{0, NavMesh::AllAreas}));
    EXPECT_NEAR(hit.position.x, 19.5f, 0.4f);
}

TEST(AgentAvoidanceTest, AgentsWalkingAtEachOtherPassWithoutOverlapping) {
    NavWorld w;
    w.Ground();
    w.Surface();
    NavMeshAgent* a = w.Agent("A", {-10, 0, 0});
    NavMeshAgent* b = w.Agent("B", {10, 0, 0});
    a->SetDestination({10, 0, 0});
    b->SetDestination({-10, 0, 0});
    float closest = 1e9f;
    for (int i = 0; i < 30 * 12; ++i) {
        w.engine->Step();
        closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GT(closest, a->radius + b->radius - 0.15f);
    EXPECT_LT(Flat(a->transform()->position(), {10, 0, 0}), 0.3f);
    EXPECT_LT(Flat(b->transform()->position(), {-10, 0, 0}), 0.3f);
}

TEST(AgentDumpTest, DumpListsAgentsInCreationOrder) {
    NavWorld w;
    w.Ground();
    w.Surface();
    NavMeshAgent* a = w.Agent("First", {-5, 0, 0});
    w.Agent("Second", {5, 0, 0});
    a->SetDestination({-5, 0, 10});
    nlohmann::json out;
    w.nav().Dump(out);
    ASSERT_EQ(out["agents"].size(), 2u);
    EXPECT_EQ(out["agents"][0]["object"], "First");
    EXPECT_EQ(out["agents"][0]["pathPending"], true);
    EXPECT_EQ(out["agents"][0]["remainingDistance"], "Infinity");
    EXPECT_EQ(out["agents"][1]["object"], "Second");
    EXPECT_EQ(out["agents"][1]["remainingDistance"], 0.0);
    w.engine->RunFor(1.0);
    out = nlohmann::json();
    w.nav().Dump(out);
    EXPECT_EQ(out["agents"][0]["pathPending"], false);
    EXPECT_NEAR(out["agents"][0]["destination"][2].get<float>(), 10.0f, 1e-3f);
    EXPECT_NEAR(out["agents"][0]["remainingDistance"].get<float>(), 10.0f - (a->transform()->position().z), 0.05f);
    EXPECT_NEAR(out["agents"][0]["position"][2].get<float>(), a->transform()->position().z, 1e-5f);
    ASSERT_EQ(out["meshes"].size(), 1u);
    EXPECT_GT(out["meshes"][0]["tiles"].get<int>(), 0);
}

}  // namespace
}  // namespace ash::test
