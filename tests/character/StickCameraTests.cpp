// The steered character's stick, the character itself and the follow camera, driven by
// the input seam's touches through the frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/SceneLoader.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "survivors/LeftRightStick.h"
#include "survivors/MainPersonHandler.h"
#include "survivors/ThirdPersonCamera.h"

namespace ash::test {
namespace {

// A small scene with a stick, its ring and its knob. The tests feed touches in screen pixels and
// read the result from the static LeftRightStick::values(). The screen size is not set here, so
// the zone limits expected below rest on the default one.
struct StickWorld {
    std::unique_ptr<Engine> engine;
    LeftRightStick* stick = nullptr;
    Transform* ring = nullptr;
    Transform* knob = nullptr;
    StickWorld() {
        engine = std::make_unique<Engine>();
        engine->log().SetEcho(false);
        // Input and LeftRightStick::values() are called without an engine, so this one is made
        // current before anything is built.
        engine->MakeCurrent();
        Scene& sc = engine->scene();
        GameObject* ringGo = sc.CreateObject("Ring");
        ringGo->transform()->SetPosition({200, 300, 0});
        ring = ringGo->transform();
        // The knob is a child of the ring, so its local position is the offset from the ring's
        // centre at (200, 300).
        knob = sc.CreateObject("Knob", ring)->transform();
        stick = sc.CreateObject("Stick")->AddComponent<LeftRightStick>();
        stick->stickLeftRingTr = Ref<Transform>(ring);
        stick->stickLeftPointTr = Ref<Transform>(knob);
        stick->r = 100;
        // Runs a frame once the references are set, so a test can read the zones straight after
        // construction.
        engine->Step();
    }
    InputSystem& input() { return engine->GetSystem<InputSystem>(); }
    // Queues one event and runs one frame, so the values read after the call already reflect that
    // phase.
    void Touch(TouchPhase phase, Vector2 at, int finger = 0) {
        input().QueueTouch(finger, phase, at);
        engine->Step();
    }
    Vector2 output() { return LeftRightStick::values().remapedLeftTouchDiff; }
};

TEST(LeftRightStick, TheZonesComeFromTheScreen) {
    StickWorld w;
    EXPECT_EQ(w.stick->stickWidth, 360.0f);
    EXPECT_FLOAT_EQ(w.stick->stickUpMargin, 1920.0f * 0.82f);
    EXPECT_EQ(LeftRightStick::values().i1, -1);
    EXPECT_EQ(LeftRightStick::values().i2, -1);
}

// The finger goes 200 px out, which would give length 2 without the limit. At 30 degrees it stands
// at about (373, 400) and the output is (0.866, 0.5). The other angles cover directions with
// negative parts, where a lost sign would show. The touch keeps driving beyond the zone width of
// 360 because it began inside.
TEST(LeftRightStick, DraggedTwiceTheRadiusAwayTheOutputHasLengthOneInThatDirection) {
    struct Drag {
        const char* name;
        float degrees;
    };
    for (const Drag& d : {Drag{"up right", 30}, Drag{"down left", 210}, Drag{"left", 180}, Drag{"up left", 135}}) {
        SCOPED_TRACE(d.name);
        // A new world per direction, so no held finger or knob offset carries over.
        StickWorld w;
        w.Touch(TouchPhase::Began, {200, 300});
        const float a = d.degrees * Mathf::Deg2Rad;
        w.Touch(TouchPhase::Moved, {200 + 200 * std::cos(a), 300 + 200 * std::sin(a)});
        const Vector2 out = w.output();
        EXPECT_NEAR(out.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(out.x, std::cos(a), 1e-4f);
        EXPECT_NEAR(out.y, std::sin(a), 1e-4f);
        EXPECT_NEAR(w.knob->localPosition().x, 100 * std::cos(a), 1e-3f);
        EXPECT_FLOAT_EQ(w.stick->dist, 100.0f);
    }
}

// With no sideways offset the limit applies to the output and to dist, while the knob goes the
// full 200 px with the finger.
TEST(LeftRightStick, StraightAboveTheCentreTheKnobStaysAndTheOutputIsClampedToOne) {
    StickWorld w;
    w.Touch(TouchPhase::Began, {200, 300});
    w.Touch(TouchPhase::Moved, {200, 500});
    EXPECT_EQ(w.output(), Vector2(0, 1));
    EXPECT_EQ(w.knob->localPosition(), Vector3(0, 200, 0));  // not pulled back onto the ring
    EXPECT_FLOAT_EQ(w.stick->dist, 100.0f);
    // inside the ring the output is the offset over the radius
    w.Touch(TouchPhase::Moved, {250, 300});
    // The offset is (50, 0), and 50/100 gives 0.5.
    EXPECT_EQ(w.output(), Vector2(0.5f, 0));
    // lifting the finger puts everything back
    w.Touch(TouchPhase::Ended, {250, 300});
    EXPECT_EQ(w.output(), Vector2(0, 0));
    EXPECT_EQ(w.knob->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(LeftRightStick::values().i1, -1);
    EXPECT_EQ(w.stick->dist, 0.0f);
}

TEST(LeftRightStick, TheRightZoneGivesItsMovementAndTheMiddleDrivesNothing) {
    StickWorld w;
    w.Touch(TouchPhase::Began, {1000, 800}, 1);
    w.Touch(TouchPhase::Moved, {1030, 790}, 1);
    // The right side reports the plain pixel movement of the frame, (1030 - 1000, 790 - 800), not
    // scaled by a radius.
    EXPECT_EQ(LeftRightStick::values().deltaPositonRight, Vector2(30, -10));
    EXPECT_EQ(LeftRightStick::values().i2, 0);
    w.Touch(TouchPhase::Ended, {1030, 790}, 1);
    EXPECT_EQ(LeftRightStick::values().deltaPositonRight, Vector2(0, 0));
    EXPECT_EQ(LeftRightStick::values().i2, -1);
    // a touch in the middle, or above the left zone, moves no stick
    w.Touch(TouchPhase::Began, {540, 300});
    w.Touch(TouchPhase::Moved, {600, 300});
    // The left zone ends at 1920 × 0.82 = 1574.4, so a start at y 1800 lies above it although x
    // would fit.
    w.Touch(TouchPhase::Began, {100, 1800}, 2);
    w.Touch(TouchPhase::Moved, {150, 1800}, 2);
    EXPECT_EQ(w.output(), Vector2(0, 0));
}

TEST(LeftRightStick, OnADesktopTheHeldMouseButtonDrivesTheStick) {
    StickWorld w;
    w.input().desktop = true;
    w.Touch(TouchPhase::Began, {600, 300});  // the pointer, in the middle of the screen
    // The pointer was pressed outside the left zone and still drives the stick here, unlike a
    // touch. The output is (250 - 200)/100 = 0.5.
    w.Touch(TouchPhase::Moved, {250, 300});
    EXPECT_TRUE(w.stick->compTest);
    EXPECT_EQ(w.output(), Vector2(0.5f, 0));
    w.Touch(TouchPhase::Ended, {250, 300});
    EXPECT_EQ(w.output(), Vector2(0, 0));
}

TEST(MainPersonHandler, WalksATenthOfTheOutputPerStepAndTurnsAtMostSixDegrees) {
    StickWorld w;
    GameObject* hero = w.engine->scene().CreateObject("Hero");
    auto* anim = hero->AddComponent<Animator>();
    hero->AddComponent<MainPersonHandler>();
    w.engine->Step();
    w.Touch(TouchPhase::Began, {200, 300});
    w.Touch(TouchPhase::Moved, {300, 300});  // full right
    // Measured after the frame that moved the stick. The heading is still 0 here, and the physics
    // steps of the next frame are the first to use the new output.
    const Vector3 before = hero->transform()->position();
    // A frame may run a varying number of physics steps, so the expected walk and turn are scaled
    // by the number that really ran.
    const long long steps = w.engine->physicsStepCount();
    w.engine->Step();
    const long long n = w.engine->physicsStepCount() - steps;
    // With no physics step the expected movement would be 0 and the checks below would prove
    // nothing.
    ASSERT_GT(n, 0);
    EXPECT_NEAR(hero->transform()->position().x - before.x, 0.1f * static_cast<float>(n), 1e-4f);
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
    // heading 0 turning towards +x (90 degrees): six degrees per step
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 6.0f * static_cast<float>(n), 0.01f);
    w.Touch(TouchPhase::Ended, {300, 300});
    // The release clears the stick in its own frame; one more frame lets the character react to
    // it.
    w.engine->Step();
    EXPECT_FALSE(anim->GetBool("Run"));
}

// A target and a camera rig built as rig, pivot and camera, each the child of the one before. The
// setup callback changes the rig's fields before the first frame runs.
struct CameraWorld {
    std::unique_ptr<Engine> engine;
    Transform* target = nullptr;
    ThirdPersonCamera* rig = nullptr;
    Transform* pivot = nullptr;
    template <class Setup>
    explicit CameraWorld(Setup&& setup) {
        engine = std::make_unique<Engine>();
        engine->log().SetEcho(false);
        engine->MakeCurrent();
        engine->GetSystem<InputSystem>().desktop = true;
        Scene& sc = engine->scene();
        target = sc.CreateObject("Hero")->transform();
        // Target and rig start at the same place, so the first frame has no distance to catch up.
        target->SetPosition({0, 1, 0});
        sc.BeginBatch();
        GameObject* rigGo = sc.CreateObject("Rig");
        rigGo->transform()->SetPosition({0, 1, 0});
        pivot = sc.CreateObject("Pivot", rigGo->transform())->transform();
        GameObject* camGo = sc.CreateObject("Cam", pivot);
        camGo->AddComponent<Camera>();
        rig = rigGo->AddComponent<ThirdPersonCamera>();
        rig->target = Ref<Transform>(target);
        // Called before the batch ends, so the test's settings and the target are in place when
        // the first frame runs.
        setup(*rig);
        sc.EndBatch();
        engine->Step();
    }
};

TEST(ThirdPersonCamera, WithoutSmoothingTheRigTurnsInTheSameFrameAndWithItLess) {
    for (float smoothing : {0.0f, 2.0f}) {
        SCOPED_TRACE(smoothing);
        CameraWorld w([&](ThirdPersonCamera& c) { c.m_TurnSmoothing = smoothing; });
        auto& input = w.engine->GetSystem<InputSystem>();
        input.QueueTouch(0, TouchPhase::Began, {500, 500});
        w.engine->Step();
        input.QueueTouch(0, TouchPhase::Moved, {600, 500});  // Mouse X = 100 px × 0.1
        w.engine->Step();
        // Mouse X is 10 and the angle grows by 1.5 per unit, giving 15 with or without smoothing.
        // Smoothing just delays the rotation that is applied.
        EXPECT_FLOAT_EQ(w.rig->m_LookAngle, 15.0f);
        const float yaw = w.rig->transform()->localEulerAngles().y;
        if (smoothing == 0.0f) EXPECT_NEAR(yaw, 15.0f, 1e-3f);
        else EXPECT_LT(yaw, 14.0f);
    }
}

TEST(ThirdPersonCamera, WithLockYAxisTheRigKeepsItsCreationHeightAndFollowsSideways) {
    CameraWorld w([](ThirdPersonCamera& c) {
        c.lockYAxis = true;
        c.m_MoveSpeed = 3;
    });
    w.target->SetPosition({10, 6, 0});
    // The rig approaches its target gradually, so it gets many frames to close the 10 units.
    for (int i = 0; i < 120; ++i) w.engine->Step();
    const Vector3 p = w.rig->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 0.01f);
    // The target rose from 1 to 6, but the locked height stays at 1.
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_EQ(w.rig->DefaultTargetPos, Vector3(0, 1, 0));
    // The world never assigns the pivot; the component finds it among its children.
    EXPECT_EQ(w.rig->m_Pivot.get(), w.pivot);
}

}  // namespace
}  // namespace ash::test
