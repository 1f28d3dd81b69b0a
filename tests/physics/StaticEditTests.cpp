// A static collider that has stood still for a while and is then edited (its shape fields,
// its parent's pose, its parent) is seen as edited by the next step's ray casts, down to the
// broadphase's boxes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/PhysicsFixture.h"

namespace ash::test {
namespace {

struct EditCase {
    const char* label;
    std::function<void(GameObject& base, GameObject& post, BoxCollider& box)> edit;
    Vector3 rayOrigin;  ///< the ray runs along +x from here
    float distance;     ///< to the first hit; negative: no hit
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

class StaticEditTest : public ::testing::TestWithParam<EditCase>, public PhysicsFixture {};

TEST_P(StaticEditTest, NextStepSeesTheEdit) {
    const EditCase& c = GetParam();
    // a unit box 5 units along x from its parent at the origin
    GameObject* base = engine.scene().CreateObject("Base");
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

    c.edit(*base, *post, *post->GetComponent<BoxCollider>());
    engine.Step();
    engine.Step();
    const bool got = Physics::Raycast(c.rayOrigin, {1, 0, 0}, hit, 100.0f, Physics::AllLayers);
    if (c.distance < 0) {
        EXPECT_FALSE(got) << c.label << ": hit at " << hit.distance;
    } else {
        ASSERT_TRUE(got) << c.label;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.label;
        EXPECT_EQ(hit.gameObject, post) << c.label;
        EXPECT_EQ(hit.rigidbody, c.rayOrigin.z > 0 ? cartBody : nullptr) << c.label;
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
                 }, {0, 0, 0}, -1}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
        std::string n;
        for (const char* p = info.param.label; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

}  // namespace
}  // namespace ash::test
