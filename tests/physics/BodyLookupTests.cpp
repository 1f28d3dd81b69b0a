// Which rigidbody a collider moves with, after the hierarchy or the bodies change
// between steps.
#include <gtest/gtest.h>

#include "tests/support/PhysicsFixture.h"

namespace ash::test {
namespace {

class BodyLookupTest : public ::testing::Test, public PhysicsFixture {
protected:
    GameObject* cart = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* cartBody = nullptr;
    void SetUp() override {
        cart = engine.scene().CreateObject("Cart");
        cart->transform()->SetPosition({20, 0, 0});
        cartBody = cart->AddComponent<Rigidbody>();
        cartBody->isKinematic = true;
        crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    }
    /// The body a downward ray onto the crate reports after the next step.
    Rigidbody* BodyHit() {
        engine.Step();
        RaycastHit hit;
        if (!Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers)) {
            ADD_FAILURE() << "the ray missed the crate";
            return nullptr;
        }
        return hit.rigidbody;
    }
};

TEST_F(BodyLookupTest, ReparentingMovesTheColliderBetweenBodies) {
    EXPECT_EQ(BodyHit(), nullptr);
    crate->transform()->SetParent(cart->transform());
    EXPECT_EQ(BodyHit(), cartBody);
    // one level deeper under the same body
    GameObject* rack = engine.scene().CreateObject("Rack", cart->transform());
    crate->transform()->SetParent(rack->transform());
    EXPECT_EQ(BodyHit(), cartBody);
    crate->transform()->SetParent(nullptr);
    EXPECT_EQ(BodyHit(), nullptr);
}

TEST_F(BodyLookupTest, AddedAndDestroyedBodiesAreSeenByTheNextStep) {
    GameObject* pallet = engine.scene().CreateObject("Pallet");
    crate->transform()->SetParent(pallet->transform());
    EXPECT_EQ(BodyHit(), nullptr);
    auto* rb = pallet->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    EXPECT_EQ(BodyHit(), rb);
    // a nearer body takes over from one further up
    auto* own = crate->AddComponent<Rigidbody>();
    own->isKinematic = true;
    EXPECT_EQ(BodyHit(), own);
    engine.scene().DestroyImmediate(own);
    EXPECT_EQ(BodyHit(), rb);
    engine.scene().DestroyImmediate(rb);
    EXPECT_EQ(BodyHit(), nullptr);
}

}  // namespace
}  // namespace ash::test
