// Tweens: targets reached along the easing's shape, loops, delays, completion and killing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/LogClaims.h"

namespace ash::test {
namespace {

// Drives tweens through an engine with a fixed frame of 0.1 s, so that ten steps make one second
// and the expected values can be worked out by hand. A Tween factory call starts an animation and
// returns a handle, on which easing, loops, delay and callbacks are chained. Each engine.Step()
// then advances the running tweens, and the tests compare the transform or captured variable, the
// handle's state and the callback counters. SetUp must create the object before t() is used, and
// one test shortens the frame for a finer look.
class TweenTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so each test starts with its own engine
    // and scene.
    Engine engine;
    // The scene owns this object; once a test has destroyed it, neither the pointer nor t() may be
    // used.
    GameObject* obj = nullptr;
    void SetUp() override {
        engine.SetFrameTime(0.1);
        obj = engine.scene().CreateObject("Item");
    }
    Transform* t() { return obj->transform(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST(EaseCurve, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The in-out curves are two mirrored halves. InOutQuad at 0.25 is 2 × 0.25² = 0.125, and at
    // 0.75 it is 1 - 0.125 = 0.875. InBack at 0.5 is 0.25 × (1.35079 - 1.70158), about -0.088, and
    // OutBack mirrors it at about 1.088.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Mathf::PI / 4)},
        {Ease::OutSine, 0.5f, std::sin(Mathf::PI / 4)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},  // dips below the start
        {Ease::OutBack, 0.5f, 1.0f + (-0.5f * -0.5f) * (2.70158f * -0.5f + 1.70158f) * 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    // The back curves must leave the 0 to 1 range between their ends, so only the input may be
    // clamped, not the result.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    // every curve starts at 0 and ends at 1 exactly; outside [0, 1] is clamped
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // These comparisons are exact because a tween can land precisely on its target only if the
        // curve gives precisely 1 at its end.
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 2.0f), 1.0f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), -1.0f), 0.0f);
    }
    Ease parsed;
    ASSERT_TRUE(ParseEaseName("InOutBack", parsed));
    EXPECT_EQ(parsed, Ease::InOutBack);
    EXPECT_FALSE(ParseEaseName("Wobbly", parsed));
}

TEST_F(TweenTest, MoveFollowsTheEasingAndLandsOnTheTarget) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InCubic, Ease::InOutSine, Ease::OutBack}) {
        SCOPED_TRACE(EaseName(ease));
        // The previous easing left the object on the target, and the expected values below assume
        // a start at the origin.
        t()->SetPosition({0, 0, 0});
        int completions = 0;
        Tween tw = Tween::Move(t(), {10, 0, -20}, 1.0f).SetEase(ease).OnComplete([&] { ++completions; });
        for (int f = 1; f < 10; ++f) {
            engine.Step();
            // With a duration of 1 s and frames of 0.1 s, frame f lies at f / 10 of the way, so
            // the curve itself supplies the expected value.
            float e = EaseValue(ease, f / 10.0f);
            EXPECT_NEAR(t()->position().x, 10 * e, 1e-4f) << "frame " << f;
            EXPECT_NEAR(t()->position().z, -20 * e, 1e-4f);
            EXPECT_TRUE(tw.IsActive());
        }
        engine.Step();
        EXPECT_EQ(t()->position(), Vector3(10, 0, -20));
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_TRUE(tw.IsComplete());
        // Further frames must not run the completion callback again.
        Frames(3);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, YoyoSquashGoesThereAndBack) {
    // the crafted-item squash: vertical scale to 1.2 in 0.1 s and back, one round trip
    engine.SetFrameTime(0.05);
    int steps = 0, done = 0;
    // Each loop is one leg of 0.1 s, so the round trip takes 0.2 s, or four frames of 0.05 s,
    // which read 1.1, 1.2, 1.1 and 1.0.
    Tween::ScaleY(t(), 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    engine.Step();
    EXPECT_NEAR(t()->localScale().y, 1.1f, 1e-4f);
    engine.Step();
    EXPECT_NEAR(t()->localScale().y, 1.2f, 1e-4f);
    engine.Step();
    EXPECT_NEAR(t()->localScale().y, 1.1f, 1e-4f);
    EXPECT_EQ(steps, 1);
    engine.Step();
    EXPECT_EQ(t()->localScale(), Vector3(1, 1, 1));  // the other axes were never touched
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoBackwardMirrorsTheCurve) {
    Tween::MoveX(t(), 10, 1.0f).SetLoops(3, LoopType::Yoyo).SetEase(Ease::InQuad);
    Frames(13);  // 0.3 s into the second (backward) loop
    // A backward loop reads the same curve from its end: 0.3 s in, it is at 1 - 0.3 = 0.7, giving
    // 10 × 0.49 = 4.9. Easing afresh from the far end would give 10 × (1 - 0.09) = 9.1 instead.
    EXPECT_NEAR(t()->position().x, 10 * EaseValue(Ease::InQuad, 0.7f), 1e-3f);
    Frames(17);  // odd number of loops: ends at the target
    EXPECT_NEAR(t()->position().x, 10.0f, 1e-6f);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndEndlessLoopsNeedAKill) {
    int steps = 0;
    Tween tw = Tween::MoveX(t(), 10, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; });
    // 1.3 s is one full loop plus 0.3 s of the next, which starts again from 0 and so reads 3.
    Frames(13);
    EXPECT_NEAR(t()->position().x, 3.0f, 1e-3f);
    EXPECT_EQ(steps, 1);
    // completing an endless tween does nothing
    tw.Complete();
    EXPECT_TRUE(tw.IsActive());
    Frames(100);
    // 13 + 100 frames are 11.3 s, hence 11 finished loops.
    EXPECT_EQ(steps, 11);
    EXPECT_TRUE(tw.IsPlaying());
    tw.Kill();
    // The value is read after the kill and must stay as it was, since killing neither resets nor
    // finishes the movement.
    float x = t()->position().x;
    Frames(3);
    EXPECT_EQ(t()->position().x, x);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItStarts) {
    Tween tw = Tween::MoveY(t(), 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    // 0.4 s is still inside the delay, so nothing may be written yet.
    Frames(4);
    EXPECT_EQ(t()->position().y, 0.0f);
    t()->SetPosition({0, 5, 0});  // moved while waiting
    Frames(1);                    // 0.5 s: starts now, from 5
    Frames(5);
    // Five frames after the start the move is halfway from 5 to 10. A start value taken at
    // creation would give 5 here.
    EXPECT_NEAR(t()->position().y, 7.5f, 1e-3f);
    // Elapsed leaves out the delay: 1.0 s has passed since creation, but only 0.5 s of movement.
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(t()->position().y, 10.0f);
}

TEST_F(TweenTest, RelativeTargetsAddToTheStart) {
    t()->SetPosition({1, 2, 3});
    // The 10 is an offset, so y ends at 2 + 10 = 12. The rotation runs on the same transform at
    // the same time, and neither tween may disturb the other.
    Tween::LocalMoveY(t(), 10, 0.5f).SetRelative();
    Tween::LocalRotate(t(), {0, 0, 2}, 0.5f).SetRelative();
    Frames(5);
    EXPECT_EQ(t()->position(), Vector3(1, 12, 3));
    EXPECT_NEAR(t()->localEulerAngles().z, 2.0f, 1e-3f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsCallbacksOnce) {
    int steps = 0, done = 0;
    Tween tw = Tween::Move(t(), {4, 4, 4}, 2.0f).SetLoops(3).SetDelay(1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++done;
    });
    engine.Step();
    // Only 0.1 s of the 1 s delay has passed, so completing must skip the rest of the delay and
    // still report all three loops before the one completion.
    tw.Complete();
    EXPECT_EQ(t()->position(), Vector3(4, 4, 4));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
    // The tween has already finished, so neither a second Complete nor a Kill that asks for
    // completion may run the callbacks again.
    tw.Complete();
    tw.Kill(true);
    Frames(30);
    EXPECT_EQ(done, 1);
    // a yoyo with an even count completes back at the start
    t()->SetPosition({0, 0, 0});
    Tween::MoveX(t(), 9, 1.0f).SetLoops(4, LoopType::Yoyo).Complete();
    // Four legs end where they began, so completing writes the start value 0 and not the target 9.
    EXPECT_EQ(t()->position().x, 0.0f);
}

TEST_F(TweenTest, KillStopsWithoutCallbacks) {
    int done = 0;
    Tween tw = Tween::MoveX(t(), 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(4);
    tw.Kill();
    Frames(10);
    EXPECT_NEAR(t()->position().x, 4.0f, 1e-3f);
    EXPECT_EQ(done, 0);
    // kill with complete: end value and completion
    Tween tw2 = Tween::MoveX(t(), -1, 1.0f).OnComplete([&] { ++done; });
    // No frame has run since this tween was created, so Kill(true) itself must write the end value
    // and call the completion.
    tw2.Kill(true);
    EXPECT_EQ(t()->position().x, -1.0f);
    EXPECT_EQ(done, 1);
    // an empty handle does nothing
    Tween none;
    none.Complete();
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheValue) {
    Tween tw = Tween::MoveX(t(), 10, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    tw.Pause();
    Frames(5);
    EXPECT_NEAR(t()->position().x, 2.0f, 1e-3f);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    // The five paused frames do not count: 2 frames before and 8 after add up to the full 1 s.
    Frames(8);
    EXPECT_EQ(t()->position().x, 10.0f);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensSafely) {
    int calls = 0;
    // The child sits under the object that is destroyed later, so its tween has to end along with
    // the parent's.
    GameObject* child = engine.scene().CreateObject("Child", t());
    Tween a = Tween::Move(t(), {5, 5, 5}, 1.0f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    Tween b = Tween::LocalMove(child->transform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++calls; });
    Frames(2);
    // Both calls come from the update callback of the first tween; the second one reports only its
    // completion.
    EXPECT_EQ(calls, 2);
    engine.scene().Destroy(obj);
    Frames(1);  // the destroy happens at the end of this frame
    // The count is taken after the frame of the destroy, because an update during that frame is
    // still allowed.
    int before = calls;
    // 20 frames outlast both 1 s tweens, so one that had survived would have reported its
    // completion by now.
    Frames(20);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // Handles may outlive the target, and asking them to complete or die then must change nothing.
    a.Complete();
    a.Kill(true);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllFindsTheTweensOfAnObject) {
    Tween::Move(t(), {1, 0, 0}, 1.0f);
    Tween::Scale(t(), 2.0f, 1.0f);
    GameObject* other = engine.scene().CreateObject("Other");
    Tween keep = Tween::Move(other->transform(), {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(obj));
    // The tweens were started on a Transform but are looked up by its GameObject, while
    // CompleteAll below gets a Transform; both must lead to the same tweens. The result counts the
    // tweens affected.
    EXPECT_EQ(Tween::KillAll(obj), 2);
    EXPECT_FALSE(Tween::IsTweening(obj));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tween::CompleteAll(other->transform()), 1);
    EXPECT_EQ(other->transform()->position().x, 1.0f);
}

TEST_F(TweenTest, ValueTweensDieWithTheirTarget) {
    float value = 0;
    Color color = Color::white();
    GameObject* panel = engine.scene().CreateObject("Panel");
    // This tween is given no target, so it keeps running after the panel is gone and reaches 8;
    // the colour tween below is bound to the panel. The callbacks capture locals by reference,
    // which must live as long as the engine is stepped.
    Tween f = Tween::To([&] { return value; }, [&](float v) { value = v; }, 8.0f, 1.0f).SetEase(Ease::Linear);
    Tween c = Tween::ToColor([&] { return color; }, [&](const Color& v) { color = v; }, Color(0, 0, 1, 0), 1.0f)
                  .SetEase(Ease::Linear)
                  .SetTarget(panel);
    Frames(5);
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    // Halfway from white to (0, 0, 1, 0), red and alpha are at 0.5, while blue starts and ends at
    // 1.
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(color.b, 1.0f, 1e-4f);
    EXPECT_NEAR(color.a, 0.5f, 1e-4f);
    engine.scene().DestroyImmediate(panel);
    Frames(5);
    EXPECT_EQ(value, 8.0f);
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);  // stopped with the panel
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, AlphaFadeLeavesTheColour) {
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    // the comic's tap hint: alpha to 0.3 in 1 s, back and forth
    Tween::ToAlpha([&] { return color; }, [&](const Color& v) { color = v; }, 0.3f, 1.0f)
        .SetLoops(100, LoopType::Yoyo)
        .SetEase(Ease::Linear);
    Frames(10);
    EXPECT_NEAR(color.a, 0.3f, 1e-4f);
    // Half of the way back adds 0.35 to 0.3, which gives 0.65.
    Frames(5);
    EXPECT_NEAR(color.a, 0.65f, 1e-4f);
    // The setter receives a whole colour, so the tween has to pass the other channels through
    // unchanged; the comparison is therefore exact.
    EXPECT_EQ(color.r, 0.2f);
    EXPECT_EQ(color.g, 0.4f);
}

TEST_F(TweenTest, LocalAndWorldSpacesUnderAParent) {
    GameObject* parent = engine.scene().CreateObject("Parent");
    parent->transform()->SetPosition({100, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = engine.scene().CreateObject("C", parent->transform());
    Tween::LocalMove(c->transform(), {1, 0, 0}, 0.5f);
    Frames(5);
    // The parent's scale applies to the local offset: 100 + 2 × 1 = 102.
    EXPECT_NEAR(c->transform()->position().x, 102.0f, 1e-4f);
    Tween::Move(c->transform(), {0, 0, 0}, 0.5f);
    Frames(5);
    EXPECT_NEAR(c->transform()->position().x, 0.0f, 1e-3f);
    Tween::WorldScale(c->transform(), {3, 3, 3}, 0.5f);
    Frames(5);
    EXPECT_NEAR(c->transform()->lossyScale().y, 3.0f, 1e-4f);
    // A world scale of 3 under a parent scaled by 2 needs a local scale of 3 / 2 = 1.5.
    EXPECT_NEAR(c->transform()->localScale().y, 1.5f, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortWayOrTheLongOne) {
    t()->SetRotation(Quaternion::Euler(0, 10, 0));
    // From 10 to 350 the short way is -20 degrees, so half of it ends at 0.
    Tween::Rotate(t(), {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    // the short way goes down through 0, not up through 180
    float y = t()->eulerAngles().y;
    EXPECT_NEAR(y, 0.0f, 1e-2f);
    Frames(5);
    EXPECT_NEAR(t()->eulerAngles().y, 350.0f, 1e-2f);

    t()->SetRotation(Quaternion::Euler(0, 0, 0));
    // Beyond360 keeps the full turn of 270 degrees, so the halfway point is 135. The short way
    // would be -90 degrees and pass through 315.
    Tween::Rotate(t(), {0, 270, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t()->eulerAngles().y, 135.0f, 1e-2f);
    Frames(5);
    EXPECT_NEAR(t()->eulerAngles().y, 270.0f, 1e-2f);
}

TEST_F(TweenTest, CallbacksMayChainAndKillThemselves) {
    // the tooltip pop-in: grow to 1.15, then settle to 1
    Tween::Scale(t(), 0.0f, 0.0f).Complete();
    std::vector<std::string> order;
    Tween::Scale(t(), 1.15f, 0.3f).OnComplete([&] {
        order.push_back("grown");
        Tween::Scale(t(), 1.0f, 0.1f).OnComplete([&] { order.push_back("settled"); });
    });
    Frames(3);
    EXPECT_NEAR(t()->localScale().x, 1.15f, 1e-4f);
    // The second tween is created inside the callback of the third frame and lasts exactly one
    // frame, so it must already finish in this one.
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"grown", "settled"}));
    EXPECT_EQ(t()->localScale().x, 1.0f);

    // The handle is declared first and captured by reference, because the callback needs the value
    // assigned to it after the chain is built. The kill then happens while the tween is being
    // updated, and no second update may follow.
    Tween self;
    int updates = 0;
    self = Tween::MoveX(t(), 50, 1.0f).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    Frames(5);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, ZeroAndBadDurationsFinishAtOnce) {
    // The expected message is announced before the call with a null transform further down, which
    // returns an inactive handle instead of failing.
    test::ExpectLogged("Tween Move: no transform");
    int done = 0;
    Tween::MoveX(t(), 3, 0.0f).OnComplete([&] { ++done; });
    // This one has both no usable duration and endless loops; it must still finish once, as a
    // zero-length tween could otherwise loop for ever.
    Tween::MoveY(t(), 4, std::nanf("")).SetLoops(-1).OnComplete([&] { ++done; });
    Tween::MoveZ(t(), 5, -2.0f).OnComplete([&] { ++done; });
    EXPECT_EQ(Tween::Move(nullptr, {}, 1.0f).IsActive(), false);
    engine.Step();
    EXPECT_EQ(t()->position(), Vector3(3, 4, 5));
    EXPECT_EQ(done, 3);
}

TEST_F(TweenTest, DumpListsTheActiveTweens) {
    Tween::Move(t(), {1, 2, 3}, 2.0f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutBack);
    // 0.3 s of a 2 s loop leaves the tween running, so it still appears in the active list with
    // its elapsed time.
    Frames(3);
    nlohmann::json out;
    engine.GetSystem<TweenSystem>().Dump(out);
    ASSERT_EQ(out["active"].size(), 1u);
    const auto& j = out["active"][0];
    EXPECT_EQ(j["kind"], "Move");
    EXPECT_EQ(j["target"], "Item");
    EXPECT_EQ(j["ease"], "InOutBack");
    EXPECT_EQ(j["loopType"], "Yoyo");
    EXPECT_NEAR(j["elapsed"].get<double>(), 0.3, 1e-4);
}

}  // namespace
}  // namespace ash::test
