/*
 * Checks how Main moves the camera over a target and how it turns a screen point into a point in
 * the world. For an alignment, the object named "Raycaster" is put on the target with the camera's
 * rotation, and the view is followed backwards to the camera plane to find where the camera should
 * go. Gestures are off during the move, and the end action switches them back on and tells the
 * listeners. The fixture builds the scene these steps need, with the plane at the camera's height.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraGestures.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tests/support/GameWorld.h"

namespace ash {
namespace {

using namespace test;

/// A camera 10 m up looking down at 45° towards +z, a "Raycaster", and a camera plane.
struct CameraFixture : ::testing::Test {
    Engine engine;
    Main* main = nullptr;
    Camera* cam = nullptr;
    CameraGestures* gestures = nullptr;
    GameObject* plane = nullptr;
    // Counts how often the end of an alignment was reported.
    int ends = 0;
    void OnEnd() { ++ends; }

    void SetUp() override {
        engine.log().SetEcho(false);
        Scene& s = engine.scene();
        main = s.CreateObject("Main")->AddComponent<Main>();
        AddManagers(s);
        GameObject* camObject = s.CreateObject("Camera");
        camObject->transform()->SetPosition({0, 10, -10});
        camObject->transform()->SetEulerAngles({45, 0, 0});
        cam = camObject->AddComponent<Camera>();
        gestures = camObject->AddComponent<CameraGestures>();
        main->mainCamera = cam;
        // Found by its name, so the name must stay as it is.
        s.CreateObject("Raycaster");
        plane = s.CreateObject("CameraPlane");
        plane->transform()->SetPosition({0, 10, 0});
        // 0.1 thick around y = 10, so the box reaches from 9.95 to 10.05 and a ray from below
        // meets it at 9.95.
        plane->AddComponent<BoxCollider>()->size = {200, 0.1f, 200};
        plane->SetLayer(10);
        // Physics has to learn the new positions before the first ray is cast; no frame has run
        // yet to pass them on.
        Physics::SyncTransforms();
    }
};

TEST_F(CameraFixture, MovesOverThePlanePointBehindTheTarget) {
    // The test body is a class derived from the fixture; the cast makes the listener's type match
    // that of the method pointer.
    main->OnCameraEndAlign.Subscribe(static_cast<CameraFixture*>(this), &CameraFixture::OnEnd);
    main->AlignCameraOnTarget({4, 0, 6}, true, true);
    EXPECT_FALSE(gestures->dragEnabled);
    EXPECT_FALSE(gestures->pinchEnabled);
    GameObject* raycaster = engine.scene().Find("Raycaster");
    EXPECT_EQ(raycaster->transform()->position(), Vector3(4, 0, 6));
    EXPECT_EQ(raycaster->transform()->rotation(), cam->transform()->rotation());
    engine.RunFor(0.5);
    EXPECT_EQ(ends, 0);
    // At 0.5 s the move was still going on; after 1.1 s in all it must be over.
    engine.RunFor(0.6);
    const Vector3 p = cam->transform()->position();
    // back along the view from (4, 0, 6) the plane y = 9.95 is met at z = 6 − 9.95
    EXPECT_NEAR(p.x, 4, 1e-3f);
    // The camera keeps its own height of 10 and does not take the 9.95 of the hit.
    EXPECT_NEAR(p.y, 10, 1e-3f);
    EXPECT_NEAR(p.z, 6 - 9.95f, 1e-3f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(gestures->dragEnabled);
    EXPECT_TRUE(gestures->pinchEnabled);
    EXPECT_TRUE(main->OnCameraEndAlign.empty());  // one alignment per listener

    main->AlignCameraOnTarget({0, 0, 0}, false, true);
    engine.RunFor(1.1);
    // The listener was dropped after the first alignment, so the count stays at 1.
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraFixture, WithoutTheEndActionOrWithoutAHitNothingMore) {
    main->OnCameraEndAlign.Subscribe(static_cast<CameraFixture*>(this), &CameraFixture::OnEnd);
    main->AlignCameraOnTarget({0, 0, 0}, true, false);
    engine.RunFor(1.1);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(gestures->dragEnabled);  // only the end action switches them back

    // The first alignment left the gestures off, so they are switched on by hand for the last
    // check to mean something.
    gestures->SetGesturesEnabled(true);
    const Vector3 before = cam->transform()->position();
    plane->SetLayer(0);  // not the camera plane's layer
    Physics::SyncTransforms();
    main->AlignCameraOnTarget({30, 0, 30}, true, true);
    engine.RunFor(1.1);
    // With no plane to hit there is no place to go, so the camera must not move at all.
    EXPECT_EQ(cam->transform()->position(), before);
    EXPECT_TRUE(gestures->dragEnabled);
}

TEST_F(CameraFixture, ScreenPointToWorldPoint) {
    GameObject* ground = engine.scene().CreateObject("Ground");
    // The box is 1 m thick, which puts its top at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    // The camera sits at y = 10, inside the plane's box, so the plane is taken out to leave the
    // ground as the target of the rays.
    plane->GetComponent<BoxCollider>()->enabled = false;
    Physics::SyncTransforms();
    // the screen centre looks down the camera's axis onto the ground at (0, 0, 0)
    const Vector3 centre = main->GetWorldPosFromScreen({cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    // From 10 m up at 45° the ray goes 10 m forward, from z = -10 to 0.
    EXPECT_NEAR(centre.z, 0, 1e-3f);
    // the top edge looks 15° below the horizon
    const Vector3 top = main->GetWorldPosFromScreen({cam->pixelWidth() * 0.5f, static_cast<float>(cam->pixelHeight())});
    // 10 / tan 15° is about 37.3, so the hit is near z = 27.3. The ray is about 38.6 m long, well
    // within the 100 m reach.
    EXPECT_NEAR(top.z, -10 + 10 / std::tan(15 * Mathf::Deg2Rad), 1e-2f);
    // looking level, the ground is never met within 100 m
    cam->transform()->SetEulerAngles({0, 0, 0});
    // A miss returns the zero vector, the same value as a hit at the origin.
    EXPECT_EQ(main->GetWorldPosFromScreen({cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f}), Vector3::zero());
}

}  // namespace
}  // namespace ash
