// Building a mesh from colliders and asking it for points and paths.
#include "NavTestSupport.h"

namespace ash::test {
namespace {

// Two walls make a zig-zag: the first leaves a gap at the far z end, the second at the near one.
class ZigZagTest : public ::testing::Test, public NavWorld {
protected:
    NavMeshSurface* surface = nullptr;
    void SetUp() override {
        Ground();
        WallAlongZ("WallA", -5, -20, 12);
        WallAlongZ("WallB", 5, -12, 20);
        surface = Surface();
    }
};

TEST_F(ZigZagTest, PathGoesAroundBothWalls) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_NEAR(Flat(path.corners.front(), {-15, 0, 0}), 0.0f, 0.2f);
    EXPECT_NEAR(Flat(path.corners.back(), {15, 0, 0}), 0.0f, 0.2f);
    // where the path crosses each wall line it is beyond that wall's end
    int crossedA = 0, crossedB = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vector3 a = path.corners[i - 1], b = path.corners[i];
        for (float x : {-5.0f, 5.0f}) {
            if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
            float t = (x - a.x) / (b.x - a.x);
            float z = a.z + (b.z - a.z) * t;
            if (x < 0) {
                ++crossedA;
                EXPECT_GT(z, 12.4f) << "crosses wall A at z " << z;
            } else {
                ++crossedB;
                EXPECT_LT(z, -12.4f) << "crosses wall B at z " << z;
            }
        }
        EXPECT_NEAR(a.y, 0.0f, 0.3f);
    }
    EXPECT_EQ(crossedA, 1);
    EXPECT_EQ(crossedB, 1);
    EXPECT_GT(path.Length(), 30.0f + 2 * 12.0f);
    EXPECT_TRUE(NavMesh::HasPath({-15, 0, 0}, {15, 0, 0}));
}

TEST_F(ZigZagTest, NearestPointOfAPointInsideAWallIsOutsideIt) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 1.5f, 0}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    // half the wall plus the agent's radius, less a cell of rounding
    EXPECT_GE(std::fabs(hit.position.x + 5.0f), 0.8f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    EXPECT_NEAR(hit.distance, Vector3::Distance({-5, 1.5f, 0}, hit.position), 1e-4f);
    EXPECT_EQ(hit.mask, 1 << NavMeshAreas::Walkable);
    // on top of the wall there is no floor either (it is too narrow to stand on)
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 3.2f, 0}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_LT(hit.position.y, 0.3f);
}

TEST_F(ZigZagTest, SampleOutOfReachFails) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 30, 0}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(std::isinf(hit.position.x));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.0f, NavMesh::AllAreas));
    // a point off the ground's edge, but within reach, finds the edge
    ASSERT_TRUE(NavMesh::SamplePosition({22, 0, 0}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_LT(hit.position.x, 20.0f);
    EXPECT_GT(hit.position.x, 18.5f);
}

TEST_F(ZigZagTest, RaycastStopsAtTheWall) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-15, 0, 0}, {0, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -6.0f, 0.35f);
    EXPECT_FALSE(NavMesh::Raycast({-15, 0, 0}, {-15, 0, 10}, hit, NavMesh::AllAreas));
}

TEST_F(ZigZagTest, PathToAnEnclosedPointIsPartial) {
    // a closed pen: four walls around (10, 0, 0)
    Box("PenN", {12, 1.5f, 4}, {9, 3, 1});
    Box("PenS", {12, 1.5f, -4}, {9, 3, 1});
    Box("PenW", {8, 1.5f, 0}, {1, 3, 9});
    Box("PenE", {16, 1.5f, 0}, {1, 3, 9});
    surface->BuildNavMesh();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(Flat(path.corners.back(), {12, 0, 0}), 2.0f);
    EXPECT_FALSE(NavMesh::HasPath({-15, 0, 0}, {12, 0, 0}));
    // from inside the pen the way out is closed too
    EXPECT_FALSE(NavMesh::HasPath({12, 0, 0}, {-15, 0, 0}));
}

TEST(NavMeshQueryTest, NoMeshMeansNoPointsAndNoPaths) {
    NavWorld w;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    NavMeshPath path;
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // a surface with nothing to collect builds an empty mesh
    NavMeshSurface* s = w.Surface();
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    ASSERT_TRUE(s->navMeshData());
    EXPECT_EQ(s->navMeshData()->tileCount(), 0);
}

// Areas: a strip marked with area 3 can be kept out of queries by the mask.
TEST(NavMeshAreaTest, AreaMaskKeepsPathsOffExcludedAreas) {
    NavWorld w;
    w.Ground();
    GameObject* strip = w.Box("Mud", {0, 0.05f, 0}, {6, 0.1f, 30});
    auto* mod = strip->AddComponent<NavMeshModifier>();
    mod->overrideArea = true;
    mod->area = 3;
    w.Surface();

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.1f, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    const int noMud = NavMesh::AllAreas & ~(1 << 3);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.1f, 0}, hit, 5.0f, noMud));
    EXPECT_NE(hit.mask, 1 << 3);
    EXPECT_GE(std::fabs(hit.position.x), 2.9f);

    NavMeshPath all, dry;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, all));
    EXPECT_EQ(all.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(all.Length(), 20.0f, 0.5f);
    // the strip runs from z -15 to 15: the dry way goes round one of its ends
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, noMud, dry));
    EXPECT_EQ(dry.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(dry.Length(), 2 * std::sqrt(7.0f * 7.0f + 15.0f * 15.0f) + 6.0f - 0.5f);
    for (const Vector3& c : dry.corners)
        if (std::fabs(c.x) < 3.0f) {
            EXPECT_GT(std::fabs(c.z), 15.0f);
        }

    // a cost makes the mud avoided without forbidding it: 6 m of mud at 20 cost more than the detour
    NavMesh::SetAreaCost(3, 20.0f);
    EXPECT_EQ(NavMesh::GetAreaCost(3), 20.0f);
    NavMeshPath costly;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, costly));
    EXPECT_NEAR(costly.Length(), dry.Length(), 0.5f);
}

TEST(NavMeshAreaTest, AreaNames) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
}

// Round shapes are solid: no floor inside a big sphere, a lying capsule or a rotated box.
TEST(NavMeshShapeTest, SolidShapesLeaveNoFloorInside) {
    NavWorld w;
    w.Ground();
    GameObject* ball = w.scene().CreateObject("Boulder");
    ball->transform()->SetPosition({-10, 1, 0});
    ball->AddComponent<SphereCollider>()->radius = 3;
    GameObject* log = w.scene().CreateObject("Log");
    log->transform()->SetPosition({10, 0.5f, 0});
    auto* cap = log->AddComponent<CapsuleCollider>();
    cap->radius = 1.5f;
    cap->height = 10;
    cap->direction = 2;
    GameObject* crate = w.Box("Crate", {0, 1.5f, 10}, {4, 3, 4});
    crate->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    w.Surface();

    // at ground level inside each shape there is no floor within a metre; their tops are
    // floors of their own, out of that reach
    NavMeshHit hit;
    const Vector3 inside[] = {{-10, 0, 0}, {10, 0, 0}, {10, 0, 4}, {0, 0, 10}, {1.2f, 0, 10}};
    for (const Vector3& p : inside)
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas)) << p.x << "," << p.z << " found " << hit.position.x << "," << hit.position.y << "," << hit.position.z;
    ASSERT_TRUE(NavMesh::SamplePosition({-10, 4, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_GT(hit.position.y, 3.5f);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 3, 10}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 3.0f, 0.2f);
    // just outside them the ground is walkable
    EXPECT_TRUE(NavMesh::SamplePosition({-10, 0, 4.0f}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 7.0f}, hit, 0.3f, NavMesh::AllAreas));
}

TEST(NavMeshShapeTest, MeshColliderFloorIsWalkableAndTooSteepRampIsNot) {
    NavWorld w;
    // a 10 x 10 floor at y = 2 made of two triangles, and a steep ramp beside it
    GameObject* floor = w.scene().CreateObject("Floor");
    auto* mc = floor->AddComponent<MeshCollider>();
    mc->vertices = {{0, 2, 0}, {0, 2, 10}, {10, 2, 10}, {10, 2, 0}};
    mc->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* ramp = w.scene().CreateObject("Ramp");
    auto* rc = ramp->AddComponent<MeshCollider>();
    rc->vertices = {{20, 0, 0}, {20, 0, 10}, {25, 10, 10}, {25, 10, 0}};  // 63 degrees
    rc->triangles = {0, 1, 2, 0, 2, 3};
    w.Surface();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 2, 5}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 2.0f, 0.2f);
    EXPECT_FALSE(NavMesh::SamplePosition({22.5f, 5, 5}, hit, 1.0f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace ash::test
