// Ray casts: masks, every hit, what a hit reports for each shape, and what rays skip.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PhysicsFixture.h"

namespace ash::test {
namespace {

// Casts rays at known shapes and compares the reported object, distance, point and normal with
// values worked out by hand. This fixture stands three walls 1 thick across the x axis, so rays
// from the origin meet their near faces at 4.5, 9.5 and 14.5; ShapeHitTest further down starts
// empty and its tests build their own shapes. Queries go through the static Physics functions and
// find newly added colliders without a step, while later moves and flag changes are followed by
// engine.Step or Physics::SyncTransforms before the next query. The last tests read bounds and
// triangles straight from the colliders.
class RaycastTest : public ::testing::Test, public PhysicsFixture {
protected:
    void SetUp() override {
        // three walls across the x axis at x = 5, 10, 15 on layers 0, 9 and 10
        Box("Wall0", {5, 0, 0}, {1, 4, 4}, 0);
        Box("Wall9", {10, 0, 0}, {1, 4, 4}, 9);
        Box("Wall10", {15, 0, 0}, {1, 4, 4}, 10);
    }
};

struct MaskCase {
    const char* label;
    // Bit n stands for layer n, so 1u << 10 lets through layer 10 alone.
    uint32_t mask;
    const char* first;  // nullptr = no hit
    // Distance to the wall's near face, for example 5 - 0.5 = 4.5; not read in the row without a
    // hit.
    float distance;
};

TEST_F(RaycastTest, MaskSkipsExcludedLayers) {
    const MaskCase cases[] = {
        {"all layers", Physics::AllLayers, "Wall0", 4.5f},
        {"layer 10 only", 1u << 10, "Wall10", 14.5f},
        {"all but 2, 9, 10", LayerMask::AllExcept({2, 9, 10}), "Wall0", 4.5f},
        {"all but 0", LayerMask::AllExcept({0}), "Wall9", 9.5f},
        {"layers 9 and 10", LayerMask::Of({9, 10}), "Wall9", 9.5f},
        {"layer 3 only", 1u << 3, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, c.mask);
        ASSERT_EQ(got, c.first != nullptr);
        // Without a hit there is no object in hit to look at, so the checks below must be skipped.
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name(), c.first);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at x = 0 and runs along +x, so the point's x equals the distance.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(RaycastTest, MaxDistanceStopsShort) {
    // The two lengths bracket the near face of Wall0 at 4.5, one just short of it and one just
    // past it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.4f, Physics::AllLayers));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.6f, Physics::AllLayers));
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirst) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers);
    // The size is asserted first because the lines below index into the result.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Wall0");
    EXPECT_EQ(hits[1].gameObject->name(), "Wall9");
    EXPECT_EQ(hits[2].gameObject->name(), "Wall10");
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);

    // the mask applies to every hit; the length too
    auto masked = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMask::AllExcept({9}));
    ASSERT_EQ(masked.size(), 2u);
    EXPECT_EQ(masked[1].gameObject->name(), "Wall10");
    // A length of 12 takes in the faces at 4.5 and 9.5 but ends before the one at 14.5.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 12.0f, Physics::AllLayers).size(), 2u);
    // the direction need not be a unit vector
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {20, 0, 0}, 100.0f, Physics::AllLayers).size(), 3u);
}

TEST_F(RaycastTest, DefaultMaskLeavesOutIgnoreRaycastLayer) {
    Box("Ignored", {2, 0, 0}, {1, 4, 4}, 2);
    RaycastHit hit;
    // This call passes neither length nor mask, so the default mask applies and the nearer box on
    // layer 2, with its face at 1.5, is passed over.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall0");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Ignored");
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    GameObject* wall = engine.scene().Find("Wall0");
    wall->GetComponent<Collider>()->enabled = false;
    engine.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Wall9");

    wall->GetComponent<Collider>()->enabled = true;
    engine.scene().Find("Wall9")->SetActive(false);
    engine.Step();
    // Wall0 is back and Wall9 is inactive, which leaves Wall0 and Wall10.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers).size(), 2u);

    // a destroyed collider is gone from the very next query
    engine.scene().DestroyImmediate(wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Wall10");
}

TEST_F(RaycastTest, MovedColliderIsSeenInTheNextFrame) {
    GameObject* wall = engine.scene().Find("Wall0");
    // The mask 1u keeps only layer 0, so Wall9 and Wall10 can't answer in place of the moved wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u));
    wall->transform()->SetPosition({5, 50, 0});
    engine.Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u));
    // and at once after an explicit sync
    wall->transform()->SetPosition({3, 0, 0});
    // Takes the place of a step: it brings the new pose to the queries within the same frame. The
    // wall's near face is then at 3 - 0.5 = 2.5.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, 1u));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, RayStartingInsideDoesNotHitThatCollider) {
    RaycastHit hit;
    // The ray starts at the centre of Wall0.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Wall9");
    auto all = Physics::RaycastAll({5, 0, 0}, {-1, 0, 0}, 100.0f, Physics::AllLayers);
    // Nothing else stands on this side, so an empty result also shows that the wall isn't reported
    // where the ray leaves it.
    EXPECT_TRUE(all.empty());
}

TEST_F(RaycastTest, TriggersFollowTheQuerySetting) {
    GameObject* t = Box("Zone", {2, 0, 0}, {1, 4, 4});
    t->GetComponent<Collider>()->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Wall0");
    // Changes the default for calls that name no trigger setting. An explicit argument wins over
    // it both ways: Ignore while the default still hits triggers, Collide after it has been turned
    // off.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Wall0");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject->name(), "Zone");
}

TEST_F(RaycastTest, BadRaysAnswerNoHit) {
    // NaN makes every ordered comparison false, so a plain test for a length of zero or less would
    // let it through; it is tried as origin, direction and length.
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -1.0f, Physics::AllLayers));
    // A length of zero counts as a bad ray too, not as a test of the starting point.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 0.0f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {nan, 0, 0}, 100.0f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nan, Physics::AllLayers));
    // an endless ray is capped, not refused
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, Physics::Infinity, Physics::AllLayers));
}

// ---- what a hit reports on each shape ----

struct ShapeCase {
    const char* label;
    Vector3 origin, direction;
    // What the hit should report. The expected distance isn't stored, but taken as the length from
    // origin to point.
    Vector3 point, normal;
};

class ShapeHitTest : public ::testing::Test, public PhysicsFixture {};

TEST_F(ShapeHitTest, PointNormalAndDistanceOnEveryShape) {
    // a rotated, scaled box at (0, 0, 10): local size 2, scale 2 → 4 wide; turned 90° about y
    GameObject* box = Box("Box", {0, 0, 10}, {2, 2, 2});
    // The half extent along local x becomes 2, and the turn below lays that axis along z, so the
    // box covers z = 8 to 12 and x = -1 to 1. If the turn were lost, the first row would hit at z
    // = 9 instead of 8.
    box->transform()->SetLocalScale({2, 1, 1});
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // its x axis now along world z
    // a sphere with an offset centre
    GameObject* ball = engine.scene().CreateObject("Ball");
    ball->transform()->SetPosition({20, 0, 0});
    auto* s = ball->AddComponent<SphereCollider>();
    s->radius = 1.0f;
    // The centre is relative to the object, so the top of the sphere is at 0 + 2 + 1 = 3.
    s->center = {0, 2, 0};
    // an upright capsule, 4 high, radius 0.5
    GameObject* cap = engine.scene().CreateObject("Capsule");
    cap->transform()->SetPosition({-20, 0, 0});
    auto* k = cap->AddComponent<CapsuleCollider>();
    k->radius = 0.5f;
    // The height includes both round ends, so the top is at y = 2, not 2.5.
    k->height = 4.0f;
    // a ground mesh: two triangles at y = -3 facing up, spanning ±50
    GameObject* ground = engine.scene().CreateObject("Ground");
    ground->transform()->SetPosition({0, -3, 0});
    auto* m = ground->AddComponent<MeshCollider>();
    m->vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
    // The winding decides which side is the front: for 0, 1, 2 the cross product of the edges (0,
    // 0, 100) and (100, 0, 100) points along +y.
    m->triangles = {0, 1, 2, 0, 2, 3};

    const ShapeCase cases[] = {
        {"box front face (scaled along world z)", {0, 0, 0}, {0, 0, 1}, {0, 0, 8}, {0, 0, -1}},
        {"box side face", {5, 0, 10}, {-1, 0, 0}, {1, 0, 10}, {1, 0, 0}},
        {"sphere offset centre", {20, 10, 0}, {0, -1, 0}, {20, 3, 0}, {0, 1, 0}},
        {"capsule top cap", {-20, 10, 0}, {0, -1, 0}, {-20, 2, 0}, {0, 1, 0}},
        {"capsule side", {-25, 1, 0}, {1, 0, 0}, {-20.5f, 1, 0}, {-1, 0, 0}},
        {"mesh from above", {30, 10, 30}, {0, -1, 0}, {30, -3, 30}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100.0f, Physics::AllLayers));
        EXPECT_NEAR(hit.point.x, c.point.x, 2e-3f);
        EXPECT_NEAR(hit.point.y, c.point.y, 2e-3f);
        EXPECT_NEAR(hit.point.z, c.point.z, 2e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
        // Holds because the directions in the table are unit vectors along an axis and each
        // expected point lies on its ray.
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), 2e-3f);
    }
    // a mesh is hit on its front faces only
    EXPECT_FALSE(Physics::Raycast({30, -10, 30}, {0, 1, 0}, 100.0f, Physics::AllLayers));
}

TEST_F(ShapeHitTest, MeshWithBrokenIndicesKeepsItsGoodTriangles) {
    GameObject* ground = engine.scene().CreateObject("Ground");
    auto* m = ground->AddComponent<MeshCollider>();
    m->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // The first triple is good, the second names vertex 99 although there are only four vertices,
    // and the lone 3 at the end makes no triangle.
    m->triangles = {0, 1, 2, 0, 2, 99, 3};
    RaycastHit hit;
    // This ray falls in the half of the square with x < z, which the good triangle covers; the
    // next one falls in the other half, where the dropped triangle would have been.
    EXPECT_TRUE(Physics::Raycast({-1, 5, 1}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({1, 5, -1}, {0, -1, 0}, 100.0f, Physics::AllLayers));
    // an empty mesh is simply absent
    m->vertices.clear();
    m->triangles.clear();
    engine.Step();
    EXPECT_FALSE(Physics::Raycast({-1, 5, 1}, {0, -1, 0}, 100.0f, Physics::AllLayers));
}

TEST_F(ShapeHitTest, BodyWithSeveralCollidersReportsTheOneHit) {
    GameObject* root = engine.scene().CreateObject("Truck");
    // Kinematic, so that the truck stays put with no ground beneath it.
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<BoxCollider>()->size = {2, 1, 2};
    GameObject* cab = engine.scene().CreateObject("Cab", root->transform());
    // Sets the cab at z = 4 to 6, apart from the root's box at z = -1 to 1, so a ray straight down
    // meets only one of them.
    cab->transform()->SetLocalPosition({0, 0, 5});
    cab->SetLayer(4);
    cab->AddComponent<BoxCollider>()->size = {2, 1, 2};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject, cab);
    // The cab has no Rigidbody of its own, so the hit names the one on its parent.
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject, root);
    // the child's own layer counts, not the body's
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 100.0f, LayerMask::AllExcept({4})));
    // Running along z at y = 0.2, the ray passes through both boxes; they count as two hits
    // although they share one body.
    EXPECT_EQ(Physics::RaycastAll({0, 0.2f, -10}, {0, 0, 1}, 100.0f, Physics::AllLayers).size(), 2u);
}

TEST_F(ShapeHitTest, BoundsFollowTheTransform) {
    GameObject* box = Box("Box", {1, 2, 3}, {2, 4, 6});
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Read without a step after the turn, so bounds() must use the current transform. A quarter
    // turn about y swaps the x and z sizes: (2, 4, 6) becomes (6, 4, 2).
    Bounds b = box->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.size().x, 6, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);

    GameObject* cap = engine.scene().CreateObject("Capsule");
    auto* k = cap->AddComponent<CapsuleCollider>();
    k->radius = 0.5f;
    k->height = 3.0f;
    // Direction 2 lays the capsule along z, so its height of 3 shows up there and the diameter of
    // 1 across it.
    k->direction = 2;
    Bounds cb = k->bounds();
    EXPECT_NEAR(cb.size().z, 3.0f, 1e-4f);
    EXPECT_NEAR(cb.size().x, 1.0f, 1e-4f);
}

TEST_F(ShapeHitTest, WorldTrianglesCloseTheShapeFacingOutward) {
    GameObject* box = Box("Box", {0, 1, 0}, {2, 2, 2});
    GameObject* ball = engine.scene().CreateObject("Ball");
    ball->AddComponent<SphereCollider>()->radius = 1.5f;
    GameObject* cap = engine.scene().CreateObject("Capsule");
    cap->AddComponent<CapsuleCollider>();
    for (Collider* c : {box->GetComponent<Collider>(), ball->GetComponent<Collider>(), cap->GetComponent<Collider>()}) {
        SCOPED_TRACE(c->TypeName());
        std::vector<Vector3> v;
        std::vector<int> idx;
        c->GetWorldTriangles(v, idx);
        ASSERT_FALSE(idx.empty());
        ASSERT_EQ(idx.size() % 3, 0u);
        Vector3 center = c->bounds().center;
        float area = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            Vector3 a = v[static_cast<size_t>(idx[i])], b = v[static_cast<size_t>(idx[i + 1])],
                    d = v[static_cast<size_t>(idx[i + 2])];
            // The cross product points to the side given by the winding, and its length is twice
            // the triangle's area.
            Vector3 n = Vector3::Cross(b - a, d - a);
            area += n.magnitude() * 0.5f;
            // Positive when the normal points away from the centre. This works as a test for
            // facing outward because these shapes are convex and hold their centre inside.
            EXPECT_GT(Vector3::Dot(n, (a + b + d) / 3.0f - center), 0.0f);
            Bounds loose = c->bounds();
            // Grown a little so that rounding in a vertex lying right on the bounds doesn't fail
            // the test.
            loose.extents += Vector3(1e-3f, 1e-3f, 1e-3f);
            for (const Vector3& p : {a, b, d}) EXPECT_TRUE(loose.Contains(p));
        }
        EXPECT_GT(area, 0.0f);
    }
    std::vector<Vector3> v;
    std::vector<int> idx;
    box->GetComponent<Collider>()->GetWorldTriangles(v, idx);
    // Six faces of two triangles with three indices each.
    EXPECT_EQ(idx.size(), 36u);
}

}  // namespace
}  // namespace ash::test
