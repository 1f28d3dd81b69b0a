// Camera projection, screen rays, touch input with phases and taps, gestures, UI scale and
// the tap / touch script actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/support/PhysicsFixture.h"
#include "content/ActionRegistry.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraGestures.h"
#include "platform/camera/CanvasScaler.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"

namespace ash {
// Declared by hand, so the parameter type and the namespace must match the definition or the test
// program fails to link.
void RegisterInputActions(ActionRegistry& r);
}

namespace ash::test {
namespace {

// Common ground for the camera and touch tests. The engine and the Box helper come with
// PhysicsFixture, and gtest builds a new fixture object per test, so no camera, touch or queued
// event is handed over through these members. The tests feed events through input() and read them
// back through the static Input calls after engine.Step().
class CameraTest : public ::testing::Test, public PhysicsFixture {
protected:
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    // The camera keeps its default pose, at the origin looking along +z. The projection test and
    // the cases for objects behind or beside the camera build their numbers on that.
    void SetUp() override {
        camObj = engine.scene().CreateObject("Main Camera");
        // Camera::main() goes by this tag, and so does a tap aimed at an object, which is
        // projected through the main camera.
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
    }
    InputSystem& input() { return engine.GetSystem<InputSystem>(); }
};

// Takes away the part of the offset that runs along the ray and measures what is left. With origin
// 0, direction (0, 0, 1) and p (3, 4, 10) the part along the ray is 10, the rest is (3, 4, 0) and
// the result 5. This holds for a direction of length one, and it measures to the endless line, so
// a point behind the origin needs its own check.
float DistanceToRay(const Ray& r, const Vector3& p) {
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}

// Projects a world point to the screen, then goes back by two roads: the ray through the pixel
// must pass the point, and the pixel with its depth must give the point itself.
TEST_F(CameraTest, WorldToScreenToRayRoundTrips) {
    struct Pose {
        Vector3 pos, euler;
        float fov;
        int w, h;
    };
    // Portrait and landscape sizes are mixed with pitch, yaw and a little roll, so a swapped axis
    // or an inverted aspect ratio cannot cancel out in all poses.
    const Pose poses[] = {
        {{0, 20, -15}, {50, 0, 0}, 60, 1080, 1920},
        {{5, 12, 3}, {35, 225, 0}, 40, 1920, 1080},
        {{-3, 2, -8}, {0, 10, 5}, 75, 720, 1280},
    };
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 4}, {-2, 1.5f, 6}, {1, 0, -2}};
    for (const auto& pose : poses) {
        camObj->transform()->SetPosition(pose.pos);
        camObj->transform()->SetRotation(Quaternion::Euler(pose.euler));
        cam->fieldOfView = pose.fov;
        Screen::SetResolution(pose.w, pose.h);
        for (const Vector3& p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // Also skips points between the camera and the near plane: the ray starts on that
            // plane, so such a point would lie behind its origin and fail the check for being
            // ahead.
            if (s.z <= cam->nearClipPlane) continue;  // behind this pose
            SCOPED_TRACE(testing::Message() << "fov " << pose.fov << " point " << p.x << "," << p.y << "," << p.z);
            Ray r = cam->ScreenPointToRay(s);
            EXPECT_NEAR(r.direction.magnitude(), 1.0f, 1e-5f);
            EXPECT_LT(DistanceToRay(r, p), 1e-3f);
            EXPECT_GT(Vector3::Dot(p - r.origin, r.direction), 0.0f);  // ahead, not behind
            // The z of the screen point is the depth in front of the camera. It has to be passed
            // back, since the pixel alone names a whole ray and not one point.
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ProjectionMatchesTheFieldOfView) {
    Screen::SetResolution(1000, 1000);
    cam->fieldOfView = 90;  // tan 45° = 1: at depth 10 the view spans ±10
    Vector3 c = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(c.x, 500, 1e-3f);
    EXPECT_NEAR(c.y, 500, 1e-3f);
    EXPECT_NEAR(c.z, 10, 1e-5f);
    // At depth 10 the half view is 10, so x = 500 + 500 × 10/10 = 1000 and y = 500 - 500 × 10/10 =
    // 0. Screen y therefore counts up from the bottom edge.
    Vector3 corner = cam->WorldToScreenPoint({10, -10, 10});
    EXPECT_NEAR(corner.x, 1000, 1e-2f);
    EXPECT_NEAR(corner.y, 0, 1e-2f);
    // wider screen: the vertical view stays, the horizontal grows
    Screen::SetResolution(2000, 1000);
    // With an aspect of 2 the half width at depth 10 is 20, so x = 1000 + 1000 × 10/20 = 1500.
    EXPECT_NEAR(cam->WorldToScreenPoint({10, 0, 10}).x, 1500, 1e-2f);
    // behind the camera the depth is negative
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
    // the screen centre looks straight ahead from the near plane
    Ray r = cam->ScreenPointToRay({1000, 500, 0});
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(r.origin.z, cam->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, ScreenRayHitsWhatTheCameraSees) {
    // the world position under a screen point: ray from the camera, first hit within 100
    Box("Terrain", {0, -0.5f, 0}, {100, 1, 100});
    camObj->transform()->SetPosition({0, 30, -20});
    camObj->transform()->SetRotation(Quaternion::Euler(55, 0, 0));
    // The box is one unit high around y = -0.5, so its top face is at y = 0 and the target lies on
    // it. The first hit must then be the target itself.
    const Vector3 target{4, 0, 6};
    Vector3 s = cam->WorldToScreenPoint(target);
    RaycastHit hit;
    // The target is about 40 units away (offset 4, -30, 26), well within the ray length. The
    // assert stops the test before a missing hit is dereferenced.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(s), hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Terrain");
    EXPECT_NEAR(hit.point.x, target.x, 1e-2f);
    EXPECT_NEAR(hit.point.z, target.z, 1e-2f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
    GameObject* other = engine.scene().CreateObject("Other Camera");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    // The other camera is enabled but has no tag yet, and it does not step in as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

// What a search over the scene finds now: the first enabled camera on an active object
// tagged "MainCamera", objects in scene order.
Camera* SearchedMainCamera(Scene& scene) {
    // The loop tests just the camera's own enabled flag. Leaving out inactive objects and keeping
    // scene order is up to FindGameObjectsWithTag.
    for (GameObject* go : scene.FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

// Compares Camera::main() with a fresh search after each change, so an answer remembered past a
// change is caught. The steps build on each other and cannot be reordered: for example, switching
// the first camera off hands over to the second, and switching the rig off then leaves none.
TEST_F(CameraTest, MainFollowsEveryChangeOfTheScene) {
    Scene& scene = engine.scene();
    GameObject* rig = scene.CreateObject("Rig");
    GameObject* second = scene.CreateObject("Second", rig->transform());
    second->SetTag("MainCamera");
    Camera* secondCam = second->AddComponent<Camera>();
    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->SetActive(false);
    // Set by one step and used by later ones, so it lives outside the lambdas, which capture it by
    // reference. After the step that destroys it no further step may touch it.
    Camera* extra = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first camera off", [&] { cam->SetEnabled(false); }},
        {"rig off", [&] { rig->SetActive(false); }},
        {"rig on", [&] { rig->SetActive(true); }},
        {"first camera on", [&] { cam->SetEnabled(true); }},
        {"first object off", [&] { camObj->SetActive(false); }},
        {"second moved under a hidden parent", [&] { second->transform()->SetParent(hidden->transform()); }},
        {"hidden parent shown", [&] { hidden->SetActive(true); }},
        {"first object on", [&] { camObj->SetActive(true); }},
        {"first object untagged", [&] { camObj->SetTag("Untagged"); }},
        {"a disabled camera added first on the second object",
         [&] {
             // Puts two cameras on one object. Once secondCam is off the answer is null, and when
             // this one is switched on it must be found behind its disabled sibling.
             extra = second->AddComponent<Camera>();
             extra->SetEnabled(false);
         }},
        {"second camera off", [&] { secondCam->SetEnabled(false); }},
        {"extra camera on", [&] { extra->SetEnabled(true); }},
        {"extra camera destroyed", [&] { scene.DestroyImmediate(extra); }},
        {"a new tagged camera object",
         [&] {
             GameObject* n = scene.CreateObject("New");
             n->SetTag("MainCamera");
             n->AddComponent<Camera>();
         }},
        {"first object tagged again", [&] { camObj->SetTag("MainCamera"); }},
        {"first object destroyed", [&] { scene.DestroyImmediate(camObj); }},
        {"made from a template", [&] {
             // New was made before the copy and would answer first, so it is destroyed last to let
             // the instantiated camera become the main one.
             GameObject* t = scene.CreateTemplateObject("CamTemplate");
             t->SetTag("MainCamera");
             t->AddComponent<Camera>();
             scene.Instantiate(t);
             scene.DestroyImmediate(scene.Find("New"));
         }},
    };
    EXPECT_EQ(Camera::main(), cam);
    for (const Step& st : steps) {
        st.change();
        SCOPED_TRACE(st.what);
        Camera* expected = SearchedMainCamera(scene);
        EXPECT_EQ(Camera::main(), expected);
        EXPECT_EQ(Camera::main(), expected);  // asked again with nothing changed
    }
    EXPECT_NE(Camera::main(), nullptr);  // the walk ends on a live camera
}

// ---- touch input ----

TEST_F(CameraTest, TapShowsNextFrameThenLifts) {
    engine.Step();
    // The tap is played over the next frames: the first shows the press, the second the release
    // together with the tap, and the third has no touch left.
    input().QueueTap({300, 400});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // not in the frame it was fed
    EXPECT_EQ(Input::touchCount(), 0);
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
    // A tap is reported on release, since during the press it may still turn into a drag or a long
    // press.
    EXPECT_TRUE(Input::taps().empty());
    engine.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(Input::taps().size(), 1u);
    EXPECT_EQ(Input::taps()[0].position, Vector2(300, 400));
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::taps().empty());
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));  // the pointer stays where it lifted
}

// All three events are queued at once, yet one finger advances by one phase per frame, so none is
// swallowed by the next.
TEST_F(CameraTest, TouchPhasesFollowTheScript) {
    input().QueueTouch(0, TouchPhase::Began, {100, 100});
    input().QueueTouch(0, TouchPhase::Moved, {130, 140});
    input().QueueTouch(0, TouchPhase::Ended, {130, 140});
    std::vector<TouchPhase> seen;
    std::vector<Vector2> deltas;
    for (int i = 0; i < 3; ++i) {
        engine.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        seen.push_back(Input::GetTouch(0).phase);
        deltas.push_back(Input::GetTouch(0).deltaPosition);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    // From (100, 100) to (130, 140) is (30, 40), which has length 50.
    EXPECT_EQ(deltas[1], Vector2(30, 40));
    // The finger lifts where it last was, so the final frame has no movement.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.0f, 1e-6f);
    EXPECT_TRUE(Input::taps().empty());  // 50 px is a drag, not a tap

    // a held finger with no news is stationary
    input().QueueTouch(1, TouchPhase::Began, {10, 10});
    engine.Step();
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a place in the list of current touches, not a finger number: finger 1 is
    // alone and thus found at 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));  // finger 1 is the primary when it is alone
    input().QueueTouch(1, TouchPhase::Moved, {15, 10});
    engine.Step();
    // The axis is the pixel movement times 0.1, here 5 px × 0.1.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.5f, 1e-6f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(CameraTest, DragsAndSlowPressesAreNotTaps) {
    input().QueueTouch(0, TouchPhase::Began, {100, 100});
    engine.Step();
    input().QueueTouch(0, TouchPhase::Moved, {160, 100});
    engine.Step();
    EXPECT_TRUE(Input::dragging());
    input().QueueTouch(0, TouchPhase::Moved, {101, 100});  // back near the start: still a drag
    engine.Step();
    // The finger lifts one pixel from its start, so distance at release cannot tell this from a
    // tap. What counts is that it strayed 60 px on the way.
    input().QueueTouch(0, TouchPhase::Ended, {101, 100});
    engine.Step();
    // The release itself is still reported as button up; being a drag just keeps it out of the
    // taps.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::taps().empty());

    input().QueueTouch(0, TouchPhase::Began, {100, 100});
    // The finger does not move at all here, so holding it for a second is what rules out the tap.
    engine.RunFor(1.0);
    input().QueueTouch(0, TouchPhase::Ended, {100, 100});
    engine.Step();
    EXPECT_TRUE(Input::taps().empty());
    // a cancelled touch is no tap either
    input().QueueTouch(0, TouchPhase::Began, {100, 100});
    // Began and Canceled belong to the same finger and take a frame each, hence the two steps
    // below.
    input().QueueTouch(0, TouchPhase::Canceled, {100, 100});
    engine.Step();
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::taps().empty());
}

// Finger 3 never began, so its events have no touch to act on. The empty queue at the end shows
// they were consumed and do not wait for a later Began.
TEST_F(CameraTest, StrayEventsAreDropped) {
    input().QueueTouch(3, TouchPhase::Moved, {1, 1});
    input().QueueTouch(3, TouchPhase::Ended, {1, 1});
    engine.Step();
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(input().pendingCount(), 0u);
}

/// Reads the pointer in the physics step and in Update.
class PointerProbe : public Behaviour {
    ASH_COMPONENT(PointerProbe)
public:
    // Entries are kept in call order with the frame number, so the list shows both which passes
    // saw the press and which ran first.
    std::vector<std::string> seen;
    void FixedUpdate() override {
        if (Input::GetMouseButtonDown(0)) seen.push_back("fixed:" + std::to_string(Time::frameCount()));
    }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) seen.push_back("update:" + std::to_string(Time::frameCount()));
    }
};

TEST_F(CameraTest, EveryPassOfAFrameSeesTheSameInput) {
    // With this frame time the frame of the press runs the physics step once. A shorter or longer
    // frame could run it not at all or several times and change the expected list.
    engine.SetFrameTime(0.02);
    auto* probe = camObj->AddComponent<PointerProbe>();
    engine.Step();
    input().QueueTap({5, 5});
    engine.Step();
    // Frame 3 holds the release. It must add no entry, as the press is reported for one frame.
    engine.Step();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"fixed:2", "update:2"}));
}

// ---- gestures and UI scale ----

TEST_F(CameraTest, DragPansAndPinchZoomsUnlessSwitchedOff) {
    Screen::SetResolution(1000, 1000);
    cam->fieldOfView = 90;
    // From height 10 a 90 degree view spans 20 units of ground over 1000 px, so a pixel is worth
    // 0.02 units.
    camObj->transform()->SetPosition({0, 10, 0});
    camObj->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
    auto* g = camObj->AddComponent<CameraGestures>();
    engine.Step();

    // the ground point under the finger stays under it: 100 px right at this height is 2 m
    input().QueueTouch(0, TouchPhase::Began, {500, 500});
    input().QueueTouch(0, TouchPhase::Moved, {600, 500});
    engine.Step();
    engine.Step();
    // The finger went right, so the camera goes left by 100 × 0.02 = 2 and the ground appears to
    // follow the finger.
    EXPECT_NEAR(camObj->transform()->position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(camObj->transform()->position().y, 10.0f, 1e-6f);
    input().QueueTouch(0, TouchPhase::Ended, {600, 500});
    engine.Step();

    // Switches off panning and pinching together. The drag below would otherwise move the camera
    // by another 400 × 0.02 = 8 units.
    g->SetGesturesEnabled(false);
    input().QueueTouch(0, TouchPhase::Began, {500, 500});
    input().QueueTouch(0, TouchPhase::Moved, {900, 500});
    engine.Step();
    engine.Step();
    EXPECT_NEAR(camObj->transform()->position().x, -2.0f, 1e-3f);
    input().QueueTouch(0, TouchPhase::Ended, {900, 500});
    // The first step shows the release, the second clears the touch, so the pinch below starts
    // with two new fingers.
    engine.Step();
    engine.Step();

    // fingers spreading to twice their distance halve the view (clamped to the range)
    cam->fieldOfView = 60;
    input().QueueTouch(0, TouchPhase::Began, {400, 500});
    input().QueueTouch(1, TouchPhase::Began, {600, 500});
    input().QueueTouch(0, TouchPhase::Moved, {300, 500});
    input().QueueTouch(1, TouchPhase::Moved, {700, 500});
    engine.Step();
    engine.Step();
    EXPECT_EQ(cam->fieldOfView, 60.0f);  // pinch still off
    // The fingers are already 400 px apart when pinching comes on. The next frame spreads them to
    // 600, and the view becomes 60 × 400/600 = 40: the comparison is with the previous frame, not
    // with the 200 px at which they began.
    g->pinchEnabled = true;
    input().QueueTouch(0, TouchPhase::Moved, {200, 500});
    input().QueueTouch(1, TouchPhase::Moved, {800, 500});
    engine.Step();
    EXPECT_NEAR(cam->fieldOfView, 60.0f * 400.0f / 600.0f, 1e-3f);
    input().QueueTouch(0, TouchPhase::Moved, {-500, 500});
    input().QueueTouch(1, TouchPhase::Moved, {1500, 500});  // 40° × 600 / 2000 = 12°, below the range
    engine.Step();
    EXPECT_EQ(cam->fieldOfView, g->minFieldOfView);
}

TEST_F(CameraTest, CanvasScaleFollowsTheScreen) {
    GameObject* canvas = engine.scene().CreateObject("Canvas");
    auto* s = canvas->AddComponent<CanvasScaler>();
    struct Case {
        int w, h;
        float match, expected;
    };
    // A match of 0 follows the width, 1 the height: 540/1080 = 0.5 and 2400/1920 = 1.25. Between
    // them the ratios are blended as powers: with ratios 2 and 1, a match of 0.5 gives 2^0.5 ×
    // 1^0.5, where a plain average would give 1.5.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f},
        {540, 960, 0, 0.5f},
        {1080, 2400, 1, 1.25f},
        {1080, 2400, 0, 1.0f},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.w, c.h);
        s->matchWidthOrHeight = c.match;
        engine.Step();
        EXPECT_NEAR(canvas->transform()->localScale().y, c.expected, 1e-4f) << c.w << "x" << c.h;
    }
    s->uiScaleMode = ScaleMode::ConstantPixelSize;
    s->scaleFactor = 3;
    // No frame runs before this check, as ScaleFactor() works from the current fields. The canvas
    // transform, by contrast, is updated by a step.
    EXPECT_EQ(s->ScaleFactor(), 3.0f);
}

TEST_F(CameraTest, CanvasScaleIsRedoneOnEveryInputOfTheFactor) {
    GameObject* canvas = engine.scene().CreateObject("Canvas");
    auto* s = canvas->AddComponent<CanvasScaler>();
    GameObject* panel = engine.scene().CreateObject("Panel", canvas->transform());
    panel->transform()->SetLocalPosition({100, 200, 0});
    Screen::SetResolution(1080, 1920);
    // Both width and height must count here. With a match of 0 a new screen height would leave the
    // factor alone and the check for a change would fail.
    s->matchWidthOrHeight = 0.5f;
    engine.Step();
    const Vector3 before = panel->transform()->position();  // read so that it is kept
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up. The factor starts at 1, falls to about 0.816 and 0.667 with the screen
    // size, and reaches 0.8 once the reference is 900 by 1600 on a 720 by 1280 screen. The return
    // from constant size gives 0.8 again.
    const Case cases[] = {
        {"screen width", [] { Screen::SetResolution(720, 1920); }},
        {"screen height", [] { Screen::SetResolution(720, 1280); }},
        {"reference width", [&] { s->referenceResolution.x = 900; }},
        {"match", [&] { s->matchWidthOrHeight = 0.7f; }},
        {"reference height", [&] { s->referenceResolution.y = 1600; }},
        {"constant size", [&] { s->uiScaleMode = ScaleMode::ConstantPixelSize; }},
        {"factor", [&] { s->scaleFactor = 2.5f; }},
        {"back to the screen", [&] { s->uiScaleMode = ScaleMode::ScaleWithScreenSize; }},
        {"scale set by someone else", [&] { canvas->transform()->SetLocalScale({4, 4, 4}); }},
    };
    float last = canvas->transform()->localScale().x;
    EXPECT_FLOAT_EQ(before.x, 100.0f * s->ScaleFactor());
    for (const Case& c : cases) {
        c.change();
        engine.Step();
        SCOPED_TRACE(c.what);
        const float f = s->ScaleFactor();
        EXPECT_EQ(canvas->transform()->localScale(), Vector3(f, f, f));
        // The canvas sits at the origin, so the panel's world x is its local 100 times the scale.
        // A position kept from before the change would fail here.
        EXPECT_FLOAT_EQ(panel->transform()->position().x, 100.0f * f);
        // In this case the factor stays at 0.8 and the scaler must overwrite the foreign scale of
        // 4. The text is matched against the label in the table, so the two have to be changed
        // together.
        if (std::string(c.what) != "scale set by someone else") {
            EXPECT_NE(f, last);  // each case changes the factor
        }
        last = f;
    }
}

// ---- script actions ----

class InputActionTest : public CameraTest {
protected:
    ActionRegistry reg;
    void SetUp() override {
        // This override replaces the base version, so without the call there would be no camera
        // and cam would be null.
        CameraTest::SetUp();
        RegisterInputActions(reg);
    }
    // Returns an empty string on success and otherwise a message saying what is wrong; the tests
    // check both.
    std::string Run(const nlohmann::json& a) { return reg.Run(a, engine); }
};

TEST_F(InputActionTest, TapOnAnObjectLandsOnItsScreenPoint) {
    Screen::SetResolution(1000, 1000);
    camObj->transform()->SetPosition({0, 0, -10});
    GameObject* plane = Box("Plane", {2, 1, 0}, {1, 1, 1});
    ASSERT_EQ(Run({{"action", "tap"}, {"object", "Plane"}}), "");
    engine.Step();
    // The tap appears with the release, in the second frame after it was queued.
    engine.Step();
    ASSERT_EQ(Input::taps().size(), 1u);
    Vector2 p = Input::taps()[0].position;
    Vector3 expected = cam->WorldToScreenPoint(plane->transform()->position());
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, 1e-3f);
    // the world tap road: a ray through that point hits the object
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({p.x, p.y, 0}), hit, 100.0f, LayerMask::AllExcept({2, 9, 10})));
    EXPECT_EQ(hit.gameObject, plane);
}

TEST_F(InputActionTest, TouchActionsDriveADrag) {
    ASSERT_EQ(Run({{"action", "touch"}, {"phase", "began"}, {"x", 10}, {"y", 20}}), "");
    // Phase names are accepted in either case, and a missing finger means finger 0, so these
    // actions all drive the same touch.
    ASSERT_EQ(Run({{"action", "touch"}, {"phase", "Moved"}, {"x", 50}, {"y", 20}, {"finger", 0}}), "");
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    ASSERT_EQ(Run({{"action", "touch"}, {"phase", "ended"}, {"x", 50}, {"y", 20}}), "");
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The touch travelled from x 10 to x 50, and 40 px is already too far for a tap.
    EXPECT_TRUE(Input::taps().empty());
    ASSERT_EQ(Run({{"action", "screen"}, {"width", 720}, {"height", 1280}}), "");
    EXPECT_EQ(Screen::width(), 720);
}

TEST_F(InputActionTest, BadActionsSayWhatIsWrong) {
    GameObject* behind = engine.scene().CreateObject("Behind");
    behind->transform()->SetPosition({0, 0, -5});
    GameObject* aside = engine.scene().CreateObject("Aside");
    // In front of the camera, but 100 times further to the side than ahead, so it projects far
    // outside the screen.
    aside->transform()->SetPosition({500, 0, 5});
    struct Case {
        nlohmann::json action;
        const char* contains;
    };
    // A coordinate of the wrong type is treated like a missing one. Stationary is a real phase,
    // but it arises from a finger without news and cannot be scripted.
    const Case cases[] = {
        {{{"action", "tap"}}, "needs \"x\" and \"y\""},
        {{{"action", "tap"}, {"x", 1}}, "needs \"x\" and \"y\""},
        {{{"action", "tap"}, {"x", "left"}, {"y", 1}}, "needs \"x\" and \"y\""},
        {{{"action", "tap"}, {"object", "Nowhere"}}, "no object \"Nowhere\""},
        {{{"action", "tap"}, {"object", "Behind"}}, "behind the main camera"},
        {{{"action", "tap"}, {"object", "Aside"}}, "off screen"},
        {{{"action", "tap"}, {"x", 1}, {"y", 1}, {"finger", -1}}, "\"finger\""},
        {{{"action", "touch"}, {"x", 1}, {"y", 1}}, "needs \"phase\""},
        {{{"action", "touch"}, {"phase", "wiggle"}, {"x", 1}, {"y", 1}}, "unknown touch phase \"wiggle\""},
        {{{"action", "touch"}, {"phase", "stationary"}, {"x", 1}, {"y", 1}}, "unknown touch phase"},
        {{{"action", "screen"}, {"width", 0}, {"height", 10}}, "out of range"},
    };
    for (const auto& c : cases) {
        std::string err = Run(c.action);
        EXPECT_NE(err.find(c.contains), std::string::npos) << c.action.dump() << " -> " << err;
    }
    // A rejected action must leave nothing behind that a later frame would play.
    EXPECT_EQ(input().pendingCount(), 0u);
    cam->SetEnabled(false);
    // The object exists, so the lookup by name is not what fails here.
    EXPECT_NE(Run({{"action", "tap"}, {"object", "Aside"}}).find("no enabled camera"), std::string::npos);
}

}  // namespace
}  // namespace ash::test
