// The seams' components are reachable by their scene-file names and read their designer
// fields from JSON; their systems show in the run dump.
#include <gtest/gtest.h>

#include "tests/support/PhysicsFixture.h"
#include "content/Dump.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraGestures.h"
#include "platform/camera/CanvasScaler.h"
#include "platform/camera/Registration.h"
#include "platform/physics/Registration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace ash::test {
namespace {

// Creates physics and camera components by name through a ComponentRegistry, fills them from JSON
// and checks the resulting fields, then runs a small scene and checks what the run dump says about
// it. Load looks up each JSON key in the component's own type description and lets the field found
// there read the value, with NoRefs as the reader. NoRefs runs deferred work at once and finds no
// object or asset, so it suits only fields that refer to neither.
struct NoRefs : FieldReader {
    void Defer(std::function<void()> fn) override { fn(); }
    GameObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<void> FindAsset(const std::string&, const std::string&) override { return nullptr; }
};

void Load(Component& c, const nlohmann::json& fields) {
    NoRefs r;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldDesc* f = c.Type().FindField(it.key());
        // An unknown key ends Load at that point, since ASSERT returns only from the function it
        // stands in; the calling test goes on with the remaining fields unread.
        ASSERT_NE(f, nullptr) << c.TypeName() << "." << it.key();
        f->read(&c, it.value(), r);
    }
}

TEST(SeamRegistration, ComponentsReadTheirDesignerFields) {
    ComponentRegistry reg;
    RegisterPhysicsComponents(reg);
    RegisterCameraComponents(reg);
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody", "Camera",
                             "CameraGestures", "CanvasScaler"})
        EXPECT_NE(reg.FindComponent(name), nullptr) << name;

    Engine engine;
    GameObject* go = engine.scene().CreateObject("Crate");
    auto* box = static_cast<BoxCollider*>(go->AddComponent(reg.FindComponent("BoxCollider")->create()));
    Load(*box, {{"center", {0, 0.5, 0}}, {"size", {2, 1, 2}}, {"isTrigger", true}, {"enabled", false}});
    EXPECT_EQ(box->size, Vector3(2, 1, 2));
    EXPECT_EQ(box->center, Vector3(0, 0.5f, 0));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(box->enabled);

    auto* rb = static_cast<Rigidbody*>(go->AddComponent(reg.FindComponent("Rigidbody")->create()));
    Load(*rb, {{"mass", 3.5}, {"isKinematic", true}, {"useGravity", false}, {"constraints", 112}});
    EXPECT_EQ(rb->mass, 3.5f);
    EXPECT_TRUE(rb->isKinematic);
    // The flags arrive from JSON as a plain number, so 112 has to stay equal to FreezeRotation.
    EXPECT_EQ(rb->constraints, FreezeRotation);

    auto* mesh = static_cast<MeshCollider*>(go->AddComponent(reg.FindComponent("MeshCollider")->create()));
    Load(*mesh, {{"vertices", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}}, {"triangles", {0, 1, 2}}});
    EXPECT_TRUE(mesh->HasValidTriangles());

    auto* g = static_cast<CameraGestures*>(go->AddComponent(reg.FindComponent("CameraGestures")->create()));
    Load(*g, {{"dragEnabled", false}});
    EXPECT_FALSE(g->dragEnabled);
    // Not named in the JSON, so it must keep its default.
    EXPECT_TRUE(g->pinchEnabled);

    // a copy (a template instance) keeps the fields and gets its own body
    Ref<Rigidbody> copy(static_cast<Rigidbody*>(go->AddComponent(rb->Clone())));
    EXPECT_EQ(copy->mass, 3.5f);
    // The plain fields are copied, but the clone needs a state of its own, or two components would
    // drive the same body.
    EXPECT_NE(copy->state(), rb->state());

    // wrong types are refused with the place
    NoRefs r;
    // An array of two numbers can't fill a vector of three.
    EXPECT_THROW(box->Type().FindField("size")->read(box, nlohmann::json{1, 2}, r), FieldError);
    EXPECT_THROW(rb->Type().FindField("mass")->read(rb, "heavy", r), FieldError);
}

}  // namespace
}  // namespace ash::test


namespace ash::test {
namespace {

TEST(SeamDump, RunDumpShowsBodiesAndTweens) {
    PhysicsFixture f;
    f.Box("Terrain", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = f.Ball("Ball", {0, 3, 0}, 0.5f);
    // The tween lasts 5 s and the run only 0.5 s, so it is still active when the dump is made.
    Tween::Scale(ball->transform(), 2.0f, 5.0f);
    f.engine.RunFor(0.5);
    nlohmann::json d = BuildDump(f.engine, false);
    const auto& bodies = d["systems"]["physics"]["bodies"];
    // Only the ball is listed, as the terrain has no Rigidbody.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["object"], "Ball");
    // Half a second of falling gives about -4.9, well past the limit, and the ball hasn't reached
    // the ground yet.
    EXPECT_LT(bodies[0]["velocity"][1].get<float>(), -1.0f);
    EXPECT_EQ(bodies[0]["sleeping"], false);
    const auto& tweens = d["systems"]["tweens"]["active"];
    ASSERT_EQ(tweens.size(), 1u);
    EXPECT_EQ(tweens[0]["kind"], "Scale");
    EXPECT_EQ(tweens[0]["target"], "Ball");
}

}  // namespace
}  // namespace ash::test
