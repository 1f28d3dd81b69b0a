// A static collider that has stood still for a while and is then edited (its shape fields,
// its parent's pose, its parent, its flags, the bodies around it) is seen as edited by the
// next step's ray casts, down to the broadphase's boxes; so are colliders that join or leave
// while the others stand still.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/PhysicsFixture.h"

namespace ash::test {
namespace {

/// A test name made of a case's label.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n;
    for (const char* p = info.param.label; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

using Edit = std::function<void(GameObject& base, GameObject& post, BoxCollider& box)>;

struct EditCase {
    const char* label;
    Edit edit;
    Vector3 rayOrigin;  ///< the ray runs along +x from here
    float distance;     ///< to the first hit; negative: no hit
    Edit then = {};     ///< a second edit, one step after the first
    uint32_t mask = Physics::AllLayers;
    const char* bodyOn = nullptr;  ///< the object whose rigidbody the hit reports (default: none, or the cart's beyond z = 0)
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

class StaticEditTest : public ::testing::TestWithParam<EditCase>, public PhysicsFixture {};

TEST_P(StaticEditTest, NextStepSeesTheEdit) {
    const EditCase& c = GetParam();
    // a unit box 5 units along x from its parent at the origin, under a yard at the origin
    GameObject* yard = engine.scene().CreateObject("Yard");
    GameObject* base = engine.scene().CreateObject("Base", yard->transform());
    GameObject* post = Box("Post", {5, 0, 0}, {1, 1, 1});
    post->transform()->SetParent(base->transform());
    GameObject* cart = engine.scene().CreateObject("Cart");
    cart->transform()->SetPosition({0, 0, 20});
    auto* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->isKinematic = true;
    // standing still for some steps: whatever the world keeps from step to step is kept now
    for (int i = 0; i < 5; ++i) engine.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers));
    ASSERT_NEAR(hit.distance, 4.5f, 1e-3f);

    auto* box = post->GetComponent<BoxCollider>();
    c.edit(*base, *post, *box);
    engine.Step();
    if (c.then) c.then(*base, *post, *box);
    engine.Step();
    const bool got = Physics::Raycast(c.rayOrigin, {1, 0, 0}, hit, 100.0f, c.mask);
    if (c.distance < 0) {
        EXPECT_FALSE(got) << c.label << ": hit at " << hit.distance;
    } else {
        ASSERT_TRUE(got) << c.label;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.label;
        EXPECT_EQ(hit.gameObject, post) << c.label;
        Rigidbody* body = c.rayOrigin.z > 0 ? cartBody : nullptr;
        if (c.bodyOn) body = engine.scene().Find(c.bodyOn)->GetComponent<Rigidbody>();
        EXPECT_EQ(hit.rigidbody, body) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StaticEditTest,
    ::testing::Values(
        EditCase{"nothing changes", [](GameObject&, GameObject&, BoxCollider&) {}, {0, 0, 0}, 4.5f},
        EditCase{"the same size written again", [](GameObject&, GameObject&, BoxCollider& b) { b.size = {1, 1, 1}; },
                 {0, 0, 0}, 4.5f},
        EditCase{"size grows along the ray", [](GameObject&, GameObject&, BoxCollider& b) { b.size = {3, 1, 1}; },
                 {0, 0, 0}, 3.5f},
        // the new box reaches far beyond the old one's bounds: a stale broadphase box misses it
        EditCase{"size grows across the ray", [](GameObject&, GameObject&, BoxCollider& b) { b.size = {1, 9, 1}; },
                 {0, 3, 0}, 4.5f},
        EditCase{"size shrinks away from the ray", [](GameObject&, GameObject&, BoxCollider& b) { b.size = {1, 0.2f, 1}; },
                 {0, 0.3f, 0}, -1},
        EditCase{"centre moves", [](GameObject&, GameObject&, BoxCollider& b) { b.center = {-1, 0, 0}; }, {0, 0, 0},
                 3.5f},
        EditCase{"centre moves up", [](GameObject&, GameObject&, BoxCollider& b) { b.center = {0, 6, 0}; }, {0, 6, 0},
                 4.5f},
        // the ray runs through the new place only
        EditCase{"parent moves", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.transform()->SetPosition({-2, 6, 0});
                 }, {0, 6, 0}, 2.5f},
        EditCase{"parent scales", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.transform()->SetLocalScale({2, 2, 2});
                 }, {0, 0, 0}, 9.0f},
        EditCase{"parent turns half round", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.transform()->SetRotation(Quaternion::Euler(0, 180, 0));
                 }, {0, 0, 0}, -1},
        EditCase{"new parent elsewhere", [](GameObject&, GameObject& post, BoxCollider&) {
                     GameObject* shelf = post.scene()->CreateObject("Shelf");
                     shelf->transform()->SetPosition({0, 7, 0});
                     post.transform()->SetParent(shelf->transform(), false);
                 }, {0, 7, 0}, 4.5f},
        // from a static collider to a part of a moving body
        EditCase{"new parent is a body", [](GameObject&, GameObject& post, BoxCollider&) {
                     post.transform()->SetParent(post.scene()->Find("Cart")->transform(), false);
                 }, {0, 0, 20}, 4.5f},
        EditCase{"disabled", [](GameObject&, GameObject&, BoxCollider& b) { b.enabled = false; }, {0, 0, 0}, -1},
        EditCase{"made a trigger the ray ignores", [](GameObject&, GameObject&, BoxCollider& b) {
                     b.isTrigger = true;
                     Physics::SetQueriesHitTriggers(false);
                 }, {0, 0, 0}, -1},
        // two levels up: the change has to reach the post through a parent that did not change
        EditCase{"grandparent moves", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.transform()->parent()->SetPosition({-2, 6, 0});
                 }, {0, 6, 0}, 2.5f},
        EditCase{"grandparent moves after the parent was moved and read", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.transform()->SetLocalPosition({0, 6, 0});
                     (void)base.transform()->position();
                 }, {0, 3, 0}, 4.5f, [](GameObject& base, GameObject&, BoxCollider&) {
                     base.transform()->parent()->SetPosition({0, -3, 0});
                 }},
        EditCase{"parent hidden", [](GameObject& base, GameObject&, BoxCollider&) { base.SetActive(false); },
                 {0, 0, 0}, -1},
        EditCase{"parent hidden, then shown again", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.SetActive(false);
                 }, {0, 0, 0}, 4.5f, [](GameObject& base, GameObject&, BoxCollider&) { base.SetActive(true); }},
        EditCase{"disabled, then enabled again", [](GameObject&, GameObject&, BoxCollider& b) { b.enabled = false; },
                 {0, 0, 0}, 4.5f, [](GameObject&, GameObject&, BoxCollider& b) { b.enabled = true; }},
        EditCase{"moved to a layer the ray leaves out", [](GameObject&, GameObject& post, BoxCollider&) {
                     post.SetLayer(5);
                 }, {0, 0, 0}, -1, {}, LayerMask::AllExcept({5})},
        EditCase{"moved to another layer and back", [](GameObject&, GameObject& post, BoxCollider&) {
                     post.SetLayer(5);
                 }, {0, 0, 0}, 4.5f, [](GameObject&, GameObject& post, BoxCollider&) { post.SetLayer(0); },
                 LayerMask::AllExcept({5})},
        // no transform changes: only the set of bodies does
        EditCase{"parent gets a rigidbody", [](GameObject& base, GameObject&, BoxCollider&) {
                     base.AddComponent<Rigidbody>()->isKinematic = true;
                 }, {0, 0, 0}, 4.5f, {}, Physics::AllLayers, "Base"},
        EditCase{"destroyed", [](GameObject&, GameObject& post, BoxCollider& b) { post.scene()->Destroy(&b); },
                 {0, 0, 0}, -1}),
    CaseName<EditCase>);

// Spheres and capsules standing still: an edit of any one of their shape fields is seen by
// the next step's rays like a box's is.
struct ShapeEditCase {
    const char* label;
    std::function<Collider*(GameObject&)> make;
    std::function<void(Collider&)> edit;
    Vector3 rayOrigin;  ///< the ray runs along +x from here
    float before;       ///< distance to the hit before the edit; negative: no hit
    float after;
};

void PrintTo(const ShapeEditCase& c, std::ostream* os) { *os << c.label; }

class StillShapeEditTest : public ::testing::TestWithParam<ShapeEditCase>, public PhysicsFixture {};

TEST_P(StillShapeEditTest, NextStepSeesTheEdit) {
    const ShapeEditCase& c = GetParam();
    GameObject* go = engine.scene().CreateObject("Shape");
    go->transform()->SetPosition({5, 0, 0});
    Collider* col = c.make(*go);
    auto distance = [&] {
        RaycastHit hit;
        if (!Physics::Raycast(c.rayOrigin, {1, 0, 0}, hit, 100.0f, Physics::AllLayers)) return -1.0f;
        EXPECT_EQ(hit.gameObject, go) << c.label;
        return hit.distance;
    };
    for (int i = 0; i < 5; ++i) engine.Step();
    EXPECT_NEAR(distance(), c.before, 1e-3f) << c.label;
    c.edit(*col);
    engine.Step();
    EXPECT_NEAR(distance(), c.after, 1e-3f) << c.label;
}

SphereCollider* MakeSphere(GameObject& go) { return go.AddComponent<SphereCollider>(); }
// along x, 2 long: its ends are at x = 4 and 6
CapsuleCollider* MakeCapsule(GameObject& go) {
    auto* k = go.AddComponent<CapsuleCollider>();
    k->direction = 0;
    return k;
}
SphereCollider& AsSphere(Collider& c) { return static_cast<SphereCollider&>(c); }
CapsuleCollider& AsCapsule(Collider& c) { return static_cast<CapsuleCollider&>(c); }

INSTANTIATE_TEST_SUITE_P(
    Edits, StillShapeEditTest,
    ::testing::Values(
        ShapeEditCase{"sphere grows", MakeSphere, [](Collider& c) { AsSphere(c).radius = 1.5f; }, {0, 0, 0}, 4.5f,
                      3.5f},
        ShapeEditCase{"sphere centre moves", MakeSphere, [](Collider& c) { AsSphere(c).center = {-2, 0, 0}; },
                      {0, 0, 0}, 4.5f, 2.5f},
        ShapeEditCase{"sphere centre moves off the ray", MakeSphere,
                      [](Collider& c) { AsSphere(c).center = {0, 0, 3}; }, {0, 0, 0}, 4.5f, -1},
        ShapeEditCase{"capsule grows longer", MakeCapsule, [](Collider& c) { AsCapsule(c).height = 4; }, {0, 0, 0},
                      4.0f, 3.0f},
        ShapeEditCase{"capsule turns upright", MakeCapsule, [](Collider& c) { AsCapsule(c).direction = 1; },
                      {0, 0, 0}, 4.0f, 4.5f},
        // a ray 0.8 above the axis misses the thin capsule and meets the fat one's round end
        ShapeEditCase{"capsule gets fatter", MakeCapsule, [](Collider& c) { AsCapsule(c).radius = 1; },
                      {0, 0.8f, 0}, -1, 4.4f},
        ShapeEditCase{"capsule centre moves", MakeCapsule, [](Collider& c) { AsCapsule(c).center = {-1, 0, 0}; },
                      {0, 0, 0}, 4.0f, 3.0f},
        ShapeEditCase{"capsule disabled", MakeCapsule, [](Collider& c) { c.enabled = false; }, {0, 0, 0}, 4.0f, -1}),
    CaseName<ShapeEditCase>);

// In its first physics step, puts up a box in front of the others and casts a ray at once.
class LateBuilder : public Behaviour {
    ASH_COMPONENT(LateBuilder)
public:
    std::string firstHit;
    float distance = -1;
    void FixedUpdate() override {
        if (distance >= 0 || !firstHit.empty()) return;
        GameObject* late = gameObject()->scene()->CreateObject("Late");
        late->transform()->SetPosition({2, 0, 0});
        late->AddComponent<BoxCollider>();
        RaycastHit hit;
        firstHit = "none";
        if (!Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers)) return;
        firstHit = hit.gameObject->name();
        distance = hit.distance;
    }
};

class StillNeighbourTest : public ::testing::Test, public PhysicsFixture {
protected:
    std::vector<std::string> HitNames() {
        std::vector<std::string> out;
        for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, Physics::AllLayers))
            out.push_back(h.gameObject->name());
        return out;
    }
};

TEST_F(StillNeighbourTest, CollidersJoinAndLeaveBesideOnesStandingStill) {
    GameObject* nearBox = Box("Near", {5, 0, 0}, {1, 1, 1});
    GameObject* mid = Box("Mid", {10, 0, 0}, {1, 1, 1});
    Box("Far", {15, 0, 0}, {1, 1, 1});
    for (int i = 0; i < 5; ++i) engine.Step();
    ASSERT_EQ(HitNames(), (std::vector<std::string>{"Near", "Mid", "Far"}));

    // added inside a step, hit by a ray of the same step
    auto* builder = engine.scene().CreateObject("Builder")->AddComponent<LateBuilder>();
    engine.Step();
    EXPECT_EQ(builder->firstHit, "Late");
    EXPECT_NEAR(builder->distance, 1.5f, 1e-3f);
    EXPECT_EQ(HitNames(), (std::vector<std::string>{"Late", "Near", "Mid", "Far"}));

    // one collider and one whole object go; the ones behind them are still where they were
    engine.scene().Destroy(nearBox->GetComponent<BoxCollider>());
    engine.scene().Destroy(engine.scene().Find("Late"));
    engine.Step();
    engine.Step();
    EXPECT_EQ(HitNames(), (std::vector<std::string>{"Mid", "Far"}));

    // one of the rest moves off the ray; the last still stands
    mid->transform()->SetPosition({10, 5, 0});
    engine.Step();
    EXPECT_EQ(HitNames(), (std::vector<std::string>{"Far"}));
    nearBox->AddComponent<BoxCollider>();
    engine.Step();
    EXPECT_EQ(HitNames(), (std::vector<std::string>{"Near", "Far"}));
}

}  // namespace
}  // namespace ash::test
