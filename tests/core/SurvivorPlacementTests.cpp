#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CoreTestSupport.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

using namespace test;

/// A flat walkable ground (top at y = 0, 20 x 20 m), Main, and survivor templates.
struct PlacementFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    Main* main = nullptr;
    GameObject* folder = nullptr;

    void SetUp() override {
        EngineSettings s;
        s.seed = 7;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        Scene& sc = engine->scene();
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        sc.CreateObject("NavSurface")->AddComponent<NavMeshSurface>();
        main = sc.CreateObject("Main")->AddComponent<Main>();
        folder = sc.CreateObject("Survivors");
        main->collectorsFolder = folder->transform();
    }
    GameObject* Box(const char* name, const Vector3& center, const Vector3& size) {
        GameObject* go = engine->scene().CreateObject(name);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    GameObject* Template(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* t = engine->scene().CreateTemplateObject(name);
        t->SetTag(tag);
        t->AddComponent<TestCollector>();
        main->collectorPrefabsList.emplace_back(t);
        return t;
    }
    TestCollector* CollectorAt(const char* name, const Vector3& at) {
        GameObject* go = engine->scene().CreateObject(name);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<TestCollector>();
        main->resourceCollectorsList.emplace_back(c);
        return c;
    }
    static int TemplateOf(GameObject* spawned) { return spawned->GetComponent<TestCollector>()->collectorData->prefabIndex; }
};

TEST_F(PlacementFixture, FirstSurvivorsTakeTheTemplatesInOrder) {
    for (const char* n : {"Man", "Woman", "Kid"}) Template(n);
    std::vector<int> picked;
    for (int i = 0; i < 3; ++i) picked.push_back(TemplateOf(main->SpawnRandomCollector({0, 0, 0}, nullptr, "")));
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 2}));
    // once every template has been used, the choice is random among all of them
    std::set<int> later;
    for (int i = 0; i < 30; ++i) later.insert(TemplateOf(main->SpawnRandomCollector({0, 0, 0}, nullptr, "")));
    EXPECT_EQ(later, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(main->resourceCollectorsList.size(), 33u);
}

TEST_F(PlacementFixture, SavedDataAndTagsChooseTheTemplate) {
    Template("Man", "Male");
    Template("Woman", "Female");
    Template("Girl", "Female");
    auto data = std::make_shared<CollectorData>();
    data->prefabIndex = 2;
    GameObject* restored = main->SpawnRandomCollector({1, 0, 1}, data, "");
    EXPECT_EQ(TemplateOf(restored), 2);
    TestCollector* c = restored->GetComponent<TestCollector>();
    ASSERT_EQ(c->spawns, 1);
    EXPECT_EQ(c->spawnedWith[0], data);
    EXPECT_EQ(restored->transform()->parent(), folder->transform());

    std::set<int> tagged;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = main->SpawnRandomCollector({0, 0, 0}, nullptr, "Female");
        tagged.insert(TemplateOf(go));
        EXPECT_EQ(go->GetComponent<TestCollector>()->spawnedWith[0], nullptr);
    }
    EXPECT_EQ(tagged, (std::set<int>{1, 2}));  // never list order with a tag
    EXPECT_EQ(main->SpawnRandomCollector({0, 0, 0}, nullptr, "Robot"), nullptr);
    ExpectLogged("no survivor template tagged \"Robot\"");
    data->prefabIndex = 9;
    EXPECT_EQ(main->SpawnRandomCollector({0, 0, 0}, data, ""), nullptr);
    ExpectLogged("no survivor template 9 (there are 3)");
}

TEST_F(PlacementFixture, SpawnPointIsTheNearestMeshPoint) {
    Template("Man");
    GameObject* go = main->SpawnRandomCollector({2, 3, -1}, nullptr, "");
    const Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 2, 0.3f);
    EXPECT_NEAR(p.z, -1, 0.3f);
    EXPECT_NEAR(p.y, 0, 0.3f);  // on the ground, not in the air
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
}

TEST_F(PlacementFixture, SmallRadiusGivesOnlyTheFourAxisPoints) {
    GameObject* target = engine->scene().CreateObject("Heap");
    TestCollector* me = CollectorAt("Me", {3, 0, 2});
    std::set<std::pair<float, float>> seen;
    // survivors already at the target push the choice through every free candidate
    std::vector<TestCollector*> others;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = main->GetAgentCirclePosition(target->transform(), 0.5f, me, 1.0f);
        EXPECT_EQ(p.y, 0.0f);
        seen.insert({p.x, p.z});
        TestCollector* o = CollectorAt("Other", {0, 0, 0});
        o->target = target->transform();
        o->circlePoint = p;
    }
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{0.5f, 0}, {0, 0.5f}, {0, -0.5f}, {-0.5f, 0}}));
    // all taken: the nearest of all candidates again
    EXPECT_EQ(main->GetAgentCirclePosition(target->transform(), 0.5f, me, 1.0f), Vector3(0.5f, 0, 0));
}

TEST_F(PlacementFixture, StandingPointsTakenByOthersAtAnotherTargetStayFree) {
    GameObject* target = engine->scene().CreateObject("Heap");
    GameObject* elsewhere = engine->scene().CreateObject("Car");
    TestCollector* me = CollectorAt("Me", {5, 0, 0});
    TestCollector* o = CollectorAt("Other", {0, 0, 0});
    o->target = elsewhere->transform();
    o->circlePoint = {0.5f, 0, 0};
    EXPECT_EQ(main->GetAgentCirclePosition(target->transform(), 0.5f, me, 1.0f), Vector3(0.5f, 0, 0));
}

TEST_F(PlacementFixture, LargerRadiusAvoidsPointsBehindAWall) {
    GameObject* target = engine->scene().CreateObject("Heap");
    TestCollector* me = CollectorAt("Me", {5, 0, 0});
    EXPECT_EQ(main->GetAgentCirclePosition(target->transform(), 2.0f, me, 1.0f), Vector3(2, 0, 0));

    Box("Wall", {1.5f, 1, 0}, {0.2f, 2, 6});
    Physics::SyncTransforms();
    const Vector3 p = main->GetAgentCirclePosition(target->transform(), 2.0f, me, 1.5f);
    // the circle points with x 1.4 and 2 are behind the wall; (0.7, 0, +1.87) is the nearest left
    EXPECT_FLOAT_EQ(p.x, 0.7f);
    EXPECT_FLOAT_EQ(p.z, std::sqrt(4.0f - 0.49f));
    EXPECT_EQ(p.y, 0.0f);
}

TEST_F(PlacementFixture, CandidatesOffTheMeshAreDropped) {
    GameObject* target = engine->scene().CreateObject("Heap");
    target->transform()->SetPosition({9.5f, 0, 0});
    TestCollector* me = CollectorAt("Me", {15, 0, 0});
    // (11.5, 0, 0) lies beyond the ground's edge at x = 10
    const Vector3 p = main->GetAgentCirclePosition(target->transform(), 2.0f, me, 0.3f);
    EXPECT_LT(p.x, 10.0f);
    EXPECT_NE(p, Vector3(11.5f, 0, 0));
    // nothing on the mesh at all: zero
    target->transform()->SetPosition({50, 0, 50});
    EXPECT_EQ(main->GetAgentCirclePosition(target->transform(), 0.5f, me, 0.3f), Vector3::zero());
}

/// The standing point by the plain rule: every candidate asked in list order, the ones on
/// the mesh, of those the ones not behind an obstacle (all on the mesh when none is), of
/// those the ones no survivor at the target took (each taker takes the earliest copy of
/// its point; all when nothing is left), the nearest to the collector, the earliest on a tie.
Vector3 PlainCirclePosition(Main& main, Transform* target, float radius, AbstractResourceCollector* me, float find) {
    const Vector3 c = target->position();
    const std::vector<Vector3> candidates = Main::CircleCandidates(c, radius);
    std::vector<Vector3> onMesh, clear;
    for (const Vector3& p : candidates) {
        NavMeshHit hit;
        if (NavMesh::SamplePosition(p, hit, find, NavMesh::AllAreas)) onMesh.push_back(p);
    }
    for (const Vector3& p : onMesh)
        if (!main.IsPointBehindObstacle(c, p, radius, target->gameObject())) clear.push_back(p);
    if (clear.empty()) clear = onMesh;
    std::vector<Vector3> free = clear;
    for (const auto& ref : main.resourceCollectorsList)
        if (AbstractResourceCollector* o = ref.get(); o && o->IsCollectorHaveTarget(target))
            if (auto it = std::find(free.begin(), free.end(), o->GetCollectorCirclePoint()); it != free.end()) free.erase(it);
    if (free.empty()) free = clear;
    Vector3 best = Vector3::zero();
    float bestDistance = 100000.0f;
    for (const Vector3& p : free)
        if (const float d = Vector3::Distance(me->transform()->position(), p); d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    return best;
}

TEST_F(PlacementFixture, StandingPointsFollowThePlainRuleAmongWallsEdgesAndTakers) {
    // walls and posts across the ground (they cut the mesh too), targets near them and at
    // the edges; radii whose last step lands on the axis give the same point three times
    Box("Wall", {1.5f, 1, 0}, {0.2f, 2, 6});
    Box("Post", {-2, 1, 1}, {0.6f, 2, 0.6f});
    Box("Fence", {-6, 1, -7}, {6, 2, 0.2f});
    Box("Block", {5, 1, 6}, {1.5f, 2, 1.5f});
    // a pen around (-6, 5): every point beyond it is behind a wall
    Box("PenEast", {-5, 1, 5}, {0.2f, 2, 2.2f});
    Box("PenWest", {-7, 1, 5}, {0.2f, 2, 2.2f});
    Box("PenNorth", {-6, 1, 6}, {2.2f, 2, 0.2f});
    Box("PenSouth", {-6, 1, 4}, {2.2f, 2, 0.2f});
    Physics::SyncTransforms();
    GameObject* target = engine->scene().CreateObject("Heap");
    TestCollector* me = CollectorAt("Me", {0, 0, 0});
    int compared = 0, offCenter = 0;
    for (const float x : {-9.5f, -6.0f, -2.0f, 0.5f, 3.0f, 9.5f})
        for (const float z : {-9.5f, -7.5f, 0.0f, 5.0f})
            for (const float radius : {0.5f, 1.4f, 2.1f, 3.5f})
                for (const Vector3 meOffset : {Vector3(0, 0, 0), Vector3(4, 0, 1.5f), Vector3(-3, 0, -6)}) {
                    SCOPED_TRACE(::testing::Message() << "target " << x << "," << z << " radius " << radius
                                                      << " collector +" << meOffset.x << "," << meOffset.z);
                    target->transform()->SetPosition({x, 0, z});
                    me->transform()->SetPosition(Vector3(x, 0, z) + meOffset);
                    main->resourceCollectorsList.clear();
                    main->resourceCollectorsList.emplace_back(me);
                    // each answer is taken by a new survivor at the target, until the
                    // free points run out and the taken ones come round again
                    for (int round = 0; round < 7; ++round) {
                        const float find = round % 2 ? 0.3f : 1.0f;
                        const Vector3 want = PlainCirclePosition(*main, target->transform(), radius, me, find);
                        ASSERT_EQ(main->GetAgentCirclePosition(target->transform(), radius, me, find), want)
                            << "round " << round;
                        ++compared;
                        offCenter += want != Vector3::zero();
                        TestCollector* o = CollectorAt("Other", {0, 0, 0});
                        o->target = target->transform();
                        o->circlePoint = want;
                    }
                }
    EXPECT_GT(offCenter, compared / 2);  // the walk found points, not only the empty answer
}

TEST_F(PlacementFixture, ObstacleTestIgnoresTheTargetsOwnColliders) {
    GameObject* target = Box("Car", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f});
    target->GetComponent<BoxCollider>()->center = {1, 0.5f, 0};  // sits on the ray at (1, 1, 0)
    Physics::SyncTransforms();
    EXPECT_FALSE(main->IsPointBehindObstacle({0, 0, 0}, {2, 0, 0}, 0.5f, target));
    GameObject* rock = Box("Rock", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
    rock->transform()->SetPosition({2.6f, 1, 0});  // beyond the point but within radius + 0.2
    Physics::SyncTransforms();
    EXPECT_TRUE(main->IsPointBehindObstacle({0, 0, 0}, {2, 0, 0}, 0.5f, target));
    EXPECT_FALSE(main->IsPointBehindObstacle({0, 0, 0}, {2, 0, 0}, 0.1f, target));  // out of reach
    EXPECT_FALSE(main->IsPointBehindObstacle({0, 0, 0}, {0, 0, 0}, 0.5f, target));
}

}  // namespace
}  // namespace ash
