// Rigid bodies: falling, landing, forces, the kinematic flag, callbacks and determinism.
#include <gtest/gtest.h>

#include "tests/support/PhysicsFixture.h"

namespace ash::test {
namespace {

// Drops boxes and balls onto a flat terrain and checks where they end up, how fast they move and
// which contact events they log. SetUp puts in the terrain before each fixture test, a slab 1
// thick centred at y = -0.5, so its top is y = 0 and a resting shape's centre sits at its own half
// height. A test then builds its objects, advances time with engine.Step or engine.RunFor, and
// reads transforms, velocities and ContactLog entries; forces and flag changes show their effect
// on motion only after such a step. The determinism test at the end stands outside the class and
// builds its own fixture twice.
class BodyTest : public ::testing::Test, public PhysicsFixture {
protected:
    GameObject* terrain = nullptr;
    void SetUp() override { terrain = Box("Terrain", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_F(BodyTest, DroppedBodyLandsOnTerrainAndHearsItsName) {
    GameObject* crate = engine.scene().CreateObject("Crate");
    crate->transform()->SetPosition({0, 10, 0});
    crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->mass = 5;
    auto* log = crate->AddComponent<ContactLog>();
    auto* groundLog = terrain->AddComponent<ContactLog>();

    // after half a second of free fall: y = 10 - g t² / 2 (within a step of the integrator)
    engine.RunFor(0.5);
    EXPECT_NEAR(crate->transform()->position().y, 10 - 0.5f * 9.81f * 0.25f, 0.15f);
    // Half a second of gravity gives about -4.9, so the limit of -4 leaves room for the
    // integrator.
    EXPECT_LT(rb->velocity().y, -4.0f);
    // The crate's bottom face is still near y = 8.3 here, so a contact logged by now would be a
    // false one.
    EXPECT_TRUE(log->events.empty());

    engine.RunFor(3.0);
    // resting on top of the terrain: its bottom face at y = 0
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
    // Stops the test when nothing was logged, because front() below needs at least one event.
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "Enter:Terrain");
    // A contact that lasts is reported as Stay, not as a new Enter; a bounce that parted the two
    // would show up as an Exit or a second Enter.
    EXPECT_EQ(log->Count("Enter:Terrain"), 1u);
    EXPECT_GT(log->Count("Stay:Terrain"), 0u);
    EXPECT_EQ(log->Count("Exit:Terrain"), 0u);
    // the other side hears it too, naming the crate
    EXPECT_EQ(groundLog->Count("Enter:Crate"), 1u);

    // the contact as the crate saw it: points on the top of the terrain, normal up, hit fast
    const Collision& c = log->enters.front();
    EXPECT_EQ(c.collider, terrain->GetComponent<Collider>());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    // at 14 m/s the crate is a quarter metre into the ground in the step it first touches
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.3f);
    // Positive although the crate falls: seen from the crate, the terrain comes up at it. A fall
    // of 9.5 units gives sqrt(2 * 9.81 * 9.5), about 13.7.
    EXPECT_GT(c.relativeVelocity.y, 10.0f);
    // The normal points towards the object that gets the callback, so the two sides of one contact
    // see opposite signs.
    EXPECT_NEAR(groundLog->enters.front().contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyDoesNotFallAndCanBeReleased) {
    GameObject* crate = Ball("Crate", {0, 10, 0}, 0.5f);
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->isKinematic = true;
    // The impulse must be dropped, not stored: kept until the release below, it would throw the
    // ball upwards and the check for y < 7 would fail.
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);  // ignored
    engine.RunFor(1.0);
    // Compared exactly, since nothing may write to a kinematic body's position, not even a
    // rounding error.
    EXPECT_EQ(crate->transform()->position().y, 10.0f);
    // moved by its transform it stays where it is put
    crate->transform()->SetPosition({2, 8, 0});
    engine.RunFor(0.5);
    EXPECT_EQ(crate->transform()->position().y, 8.0f);

    rb->isKinematic = false;
    engine.RunFor(0.5);
    // Falling from 8 for half a second gives about 8 - 1.23 = 6.77.
    EXPECT_LT(crate->transform()->position().y, 7.0f);
    engine.RunFor(3.0);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, HiddenKinematicCrateFallsWhenShownAndReleased) {
    // the airdrop: kinematic and hidden while offered, shown and released when accepted
    GameObject* crate = engine.scene().CreateObject("Airdrop Crate");
    crate->transform()->SetPosition({3, 15, 3});
    crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* rb = crate->AddComponent<Rigidbody>();
    auto* log = crate->AddComponent<ContactLog>();
    rb->isKinematic = true;
    crate->SetActive(false);
    engine.RunFor(1.0);
    EXPECT_EQ(crate->transform()->position().y, 15.0f);
    EXPECT_FALSE(Physics::Raycast({3, 30, 3}, {0, -1, 0}, 14.0f, Physics::AllLayers));  // hidden: not there
    crate->SetActive(true);
    rb->isKinematic = false;
    // The fall of 14.5 units takes about 1.7 s; the rest of the time lets the crate settle.
    engine.RunFor(4.0);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(log->Count("Enter:Terrain"), 1u);
}

TEST_F(BodyTest, RemovingTheBodyLeavesAStaticCollider) {
    GameObject* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    engine.RunFor(0.3);
    float y = ball->transform()->position().y;
    // The removal takes effect at once, so the height read just before must hold exactly through
    // the steps that follow.
    engine.scene().DestroyImmediate(ball->GetComponent<Rigidbody>());
    engine.RunFor(0.5);
    EXPECT_EQ(ball->transform()->position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject, ball);
    // The collider is still there to be hit, but with its body gone it reports none.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(BodyTest, UseGravityOffFloats) {
    GameObject* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    engine.RunFor(1.0);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f);
}

// One row per force mode. The push is 10 along x in all of them, giving 0.1, 0.2, 5 and 10; a mass
// of 2 rather than 1 tells the modes that divide by mass from those that don't.
struct ForceCase {
    const char* label;
    ForceMode mode;
    float mass;
    float expectedVx;  // after one physics step of 0.02 s
};

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    const ForceCase cases[] = {
        {"force: F dt / m", ForceMode::Force, 2.0f, 10.0f * 0.02f / 2.0f},
        {"acceleration: a dt", ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {"impulse: J / m", ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {"velocity change: dv", ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    Physics::SetGravity({0, 0, 0});
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Earlier balls stay in the scene and drift along x, so the spacing of 10 keeps them from
        // touching later ones. At z = 100 they are well past the terrain's edge at z = 20.
        GameObject* ball = Ball("Ball" + std::to_string(n), {static_cast<float>(n) * 10, 5, 100}, 0.5f, c.mass);
        ++n;
        auto* rb = ball->GetComponent<Rigidbody>();
        engine.Step();  // the body exists
        rb->AddForce({10, 0, 0}, c.mode);
        engine.Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
        // a force lasts one step only
        engine.Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
    }
}

TEST_F(BodyTest, ForceAddedBeforeTheFirstStepIsKept) {
    Physics::SetGravity({0, 0, 0});
    GameObject* ball = Ball("Loot", {0, 5, 0}, 0.25f, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->AddForce({0, 0, 3}, ForceMode::Impulse);
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);
    // AddForce only queues the push; the velocity changes in the next step.
    EXPECT_EQ(rb->velocity().z, 0.0f);
    engine.Step();
    // Both impulses count and are divided by the mass of 0.5: 3 / 0.5 = 6 along z and 1 / 0.5 = 2
    // along x.
    EXPECT_NEAR(rb->velocity().z, 6.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    // The step that applies the impulse also moves the ball: 6 * 0.02 = 0.12.
    EXPECT_GT(ball->transform()->position().z, 0.1f);
}

TEST_F(BodyTest, RestingBodySleepsAndAForceWakesIt) {
    // Radius 0.5 at y = 0.5 starts the ball just touching the ground, so it has no drop to recover
    // from before it can sleep.
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    engine.RunFor(4.0);
    EXPECT_TRUE(rb->IsSleeping());
    nlohmann::json dump;
    world().Dump(dump);
    // The terrain has a collider but no Rigidbody, so it isn't listed among the bodies.
    ASSERT_EQ(dump["bodies"].size(), 1u);
    EXPECT_EQ(dump["bodies"][0]["object"], "Ball");
    EXPECT_EQ(dump["bodies"][0]["sleeping"], true);
    EXPECT_EQ(dump["bodies"][0]["position"].size(), 3u);
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // Adding the force wakes the body right away, before a step has run.
    EXPECT_FALSE(rb->IsSleeping());
    engine.Step();
    // One step at 5 units per second lifts the ball by nearly 0.1, from 0.5 to about 0.6.
    EXPECT_GT(ball->transform()->position().y, 0.55f);
}

TEST_F(BodyTest, TeleportedBodyContinuesFromTheNewPlace) {
    GameObject* ball = Ball("Ball", {0, 20, 0}, 0.5f);
    engine.RunFor(0.2);
    ball->transform()->SetPosition({5, 30, 5});
    engine.Step();
    EXPECT_NEAR(ball->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_GT(ball->transform()->position().y, 29.0f);
    // Below 30 shows that the ball went on falling from the new place in the same step, and above
    // 29 that it didn't return to its old path near 20.
    EXPECT_LT(ball->transform()->position().y, 30.0f);
}

TEST_F(BodyTest, TriggerReportsEnterAndExitOnce) {
    // The zone fills y = 4.5 to 5.5, so a ball dropped from 8 passes right through and gives one
    // enter and one exit.
    GameObject* zone = Box("Zone", {0, 5, 0}, {4, 1, 4});
    zone->GetComponent<Collider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 8, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    engine.RunFor(3.0);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1u);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1u);
    EXPECT_GT(zoneLog->Count("TriggerStay:Ball"), 0u);
    EXPECT_EQ(ballLog->Count("TriggerEnter:Zone"), 1u);
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1u);
    // the trigger never pushed: the ball fell through it onto the terrain
    EXPECT_EQ(ballLog->Count("Enter:Terrain"), 1u);
    EXPECT_EQ(zoneLog->Count("Enter:Ball"), 0u);
    // a trigger on nothing but static ground hears nothing of it
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Terrain"), 0u);
}

TEST_F(BodyTest, StaticAndKinematicPairsStaySilent) {
    GameObject* k = Ball("Kinematic", {0, 0.2f, 0}, 0.5f);  // overlapping the terrain
    // Set before the first step; as a dynamic body the ball would be pushed out of the terrain and
    // log a contact.
    k->GetComponent<Rigidbody>()->isKinematic = true;
    auto* log = k->AddComponent<ContactLog>();
    engine.RunFor(0.5);
    EXPECT_TRUE(log->events.empty());
}

/// Destroys the object it hits on its first collision.
class DestroyOnHit : public Behaviour {
    ASH_COMPONENT(DestroyOnHit)
public:
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        scene()->Destroy(gameObject());
        // scene() goes through gameObject() again after that object was handed to Destroy, so
        // Destroy has to leave this component usable until the callback returns.
        scene()->Destroy(c.gameObject);
    }
    Scene* scene() { return gameObject()->scene(); }
};

TEST_F(BodyTest, DestroyingBothSidesInsideACallbackIsSafe) {
    GameObject* a = Ball("A", {0, 3, 0}, 0.5f);
    auto* d = a->AddComponent<DestroyOnHit>();
    // Gives the terrain a listener too, so the contact has a receiver on both sides while both
    // objects are being destroyed. It dies with the terrain and must not be read after the run.
    auto* other = terrain->AddComponent<ContactLog>();
    // The Ref turns false once its component is gone, while the raw pointer d would dangle.
    Ref<DestroyOnHit> ref(d);
    engine.RunFor(2.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.scene().Find("Terrain"), nullptr);
    EXPECT_EQ(world().liveColliderCount(), 0u);
    (void)other;
    // the world keeps running with what is left
    Ball("B", {0, 3, 0}, 0.5f);
    engine.RunFor(0.5);
    EXPECT_LT(engine.scene().Find("B")->transform()->position().y, 2.0f);
}

TEST_F(BodyTest, DisablingACollidingObjectEndsTheContactWithoutExit) {
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    auto* log = terrain->AddComponent<ContactLog>();
    engine.RunFor(0.2);
    ASSERT_EQ(log->Count("Enter:Ball"), 1u);
    ball->SetActive(false);
    engine.RunFor(0.2);
    EXPECT_EQ(log->Count("Exit:Ball"), 0u);
    ball->SetActive(true);
    engine.RunFor(0.2);
    // The second Enter shows that disabling forgot the pair: the ball comes back in the same place
    // and counts as newly touching.
    EXPECT_EQ(log->Count("Enter:Ball"), 2u);
}

TEST_F(BodyTest, CopiesOfATemplateGetTheirOwnBodies) {
    GameObject* tpl = engine.scene().CreateTemplateObject("Loot");
    tpl->AddComponent<SphereCollider>()->radius = 0.25f;
    tpl->AddComponent<Rigidbody>()->mass = 0.2f;
    engine.RunFor(0.1);
    EXPECT_EQ(world().liveColliderCount(), 1u);  // only the terrain: templates are not in the world
    GameObject* c1 = engine.scene().Instantiate(tpl, {0, 5, 0}, Quaternion());
    GameObject* c2 = engine.scene().Instantiate(tpl, {3, 5, 0}, Quaternion());
    c1->GetComponent<Rigidbody>()->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    engine.RunFor(0.5);
    EXPECT_EQ(world().liveColliderCount(), 3u);
    EXPECT_GT(c1->transform()->position().z, 0.5f);
    // Only c1 was pushed, so an exact 0 here shows that the copies don't share a body or its
    // queued forces.
    EXPECT_EQ(c2->transform()->position().z, 0.0f);
    EXPECT_EQ(tpl->transform()->position().y, 0.0f);
}

/// Same scene, same steps: the same bits.
TEST(PhysicsDeterminism, TwoRunsGiveIdenticalPoses) {
    auto run = [] {
        PhysicsFixture f;
        f.Box("Terrain", {0, -0.5f, 0}, {40, 1, 40});
        std::vector<GameObject*> balls;
        for (int i = 0; i < 12; ++i) {
            // Neighbours in the sequence start 1 apart in height, more than the 0.8 diameter, so
            // they don't overlap at first. The small sideways offsets make them pile up, and the
            // result then depends on the order in which contacts are solved.
            GameObject* b = f.Ball("B" + std::to_string(i), {0.3f * static_cast<float>(i % 3), 2.0f + i, 0.2f * (i % 4)}, 0.4f);
            b->GetComponent<Rigidbody>()->AddForce({0.5f * (i % 5), 0, -0.3f * (i % 2)}, ForceMode::Impulse);
            balls.push_back(b);
        }
        f.engine.RunFor(3.0);
        std::vector<float> out;
        for (GameObject* b : balls) {
            Vector3 p = b->transform()->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Vectors of floats compare with ==, without tolerance, so a difference in the last digit of
    // one coordinate fails the test.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace ash::test
