/*
 * Checks Timer in its two modes: one counts down physics steps of 0.02 s, the other compares an
 * end time with the engine's virtual clock. A timer does not advance by itself; its owner calls
 * TimerUpdate, which TimerOwner does from FixedUpdate and the wall-clock tests do by hand. When
 * the time is up, the timer calls OnTimerReached and then either stops as done or, in looping
 * counter mode, starts again. The tests also cover copying, the remaining time as numbers and
 * text, and the rules for stopping, resuming and restarting.
 */
#include <gtest/gtest.h>

#include "core/Timer.h"
#include "platform/loop/Engine.h"

namespace ash {
namespace {

/// Advances its timer from its physics step, as timer owners do, and counts the steps.
class TimerOwner : public Behaviour {
    ASH_COMPONENT(TimerOwner)
public:
    Timer timer{TimerMode::counterFixedUpdate, false};
    int updates = 0;
    int reached = 0;
    int updatesAtFirstReach = -1;
    void FixedUpdate() override {
        // Leaves inactive steps out, so `updates` is the number of steps the timer really ran.
        if (!timer.isTimerActive) return;
        ++updates;
        timer.TimerUpdate();
    }
};

struct TimerFixture : ::testing::Test {
    Engine engine;  // 0.02 s physics steps
    TimerOwner* owner = nullptr;
    void SetUp() override { owner = engine.scene().CreateObject("Owner")->AddComponent<TimerOwner>(); }
    void MakeOwnerTimer(TimerMode mode, bool loop) {
        // The callback must be set after this assignment, because assigning a Timer does not carry
        // one over.
        owner->timer = Timer(mode, loop);
        owner->timer.OnTimerReached = [this] {
            // Only the first completion records the step count; the later ones just raise
            // `reached`.
            if (owner->reached++ == 0) owner->updatesAtFirstReach = owner->updates;
        };
    }
};

TEST_F(TimerFixture, NewTimerIsInactiveWithNoDuration) {
    Timer t(TimerMode::counterFixedUpdate, true);
    EXPECT_EQ(t.duration, -1.0f);
    EXPECT_EQ(t.count, 1);
    EXPECT_FALSE(t.isTimerActive);
    EXPECT_FALSE(t.isTimerDone);
    EXPECT_TRUE(t.loop);
    EXPECT_EQ(t.timerMode, TimerMode::counterFixedUpdate);
}

TEST_F(TimerFixture, ACopiedOwnerTakesTheCountdownButNeverCallsTheOriginal) {
    MakeOwnerTimer(TimerMode::counterFixedUpdate, false);
    owner->timer.StartTimer(0.1f, 1);
    TimerOwner* copy = engine.scene().Instantiate(owner->gameObject())->GetComponent<TimerOwner>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->timer.isTimerActive);
    // Both are at 5 steps (0.1 s / 0.02 s), since the copy takes over the running countdown.
    EXPECT_EQ(copy->timer.timerCounter, owner->timer.timerCounter);
    EXPECT_FALSE(static_cast<bool>(copy->timer.OnTimerReached));
    int copyReached = 0;
    copy->timer.OnTimerReached = [&] { ++copyReached; };
    engine.RunFor(1.0);
    // Had the callback been copied along, the copy would have called it too and this would be 2.
    EXPECT_EQ(owner->reached, 1);
    EXPECT_EQ(copyReached, 1);

    Timer assigned;
    assigned = owner->timer;
    EXPECT_FALSE(static_cast<bool>(assigned.OnTimerReached)) << "assigning carries no callback either";
}

TEST_F(TimerFixture, CounterModeCountsStepsDividedByCount) {
    struct Case {
        float duration;
        int count;
        int expectedUpdates;
    };
    // The expected steps are duration / 0.02 / count, rounded up and at least 1: 50 / 3 = 16.7
    // gives 17, and 0.01 s is half a step and gives 1.
    for (Case c : {Case{1.0f, 1, 50}, Case{1.0f, 2, 25}, Case{1.0f, 3, 17}, Case{0.01f, 1, 1}, Case{0.01f, 5, 1}}) {
        SCOPED_TRACE(::testing::Message() << "duration " << c.duration << " count " << c.count);
        MakeOwnerTimer(TimerMode::counterFixedUpdate, false);
        owner->updates = 0;
        owner->timer.StartTimer(c.duration, c.count);
        EXPECT_TRUE(owner->timer.isTimerActive);
        // Ends as soon as the callback has run; the 2 s only limit a timer that never completes.
        engine.RunFor(2.0, [&] { return owner->reached > 0; });
        EXPECT_EQ(owner->reached, 1);
        EXPECT_EQ(owner->updatesAtFirstReach, c.expectedUpdates);
        EXPECT_FALSE(owner->timer.isTimerActive);
        EXPECT_TRUE(owner->timer.isTimerDone);
        EXPECT_EQ(owner->timer.GetRemainSeconds(), 0.0f);
        // The callback records the step count only while `reached` is 0, so without this reset the
        // next case would compare an old value.
        owner->reached = 0;
    }
}

TEST_F(TimerFixture, CounterModeRemainingTimeFollowsTheCounter) {
    MakeOwnerTimer(TimerMode::counterFixedUpdate, false);
    owner->timer.StartTimer(1.0f, 1);
    EXPECT_EQ(owner->timer.timerCounter, 50);
    EXPECT_FLOAT_EQ(owner->timer.GetRemainSeconds(), 1.0f);
    while (owner->updates < 10) engine.Step();
    EXPECT_EQ(owner->updates, 10);
    EXPECT_EQ(owner->timer.timerCounter, 40);
    // 40 steps left x 0.02 s = 0.8 s.
    EXPECT_FLOAT_EQ(owner->timer.GetRemainSeconds(), 0.8f);
    // step × counter × 1000 in floats is 799.99998 ms, truncated to whole milliseconds
    EXPECT_EQ(owner->timer.span.ticks, TimeSpan::FromMilliseconds(799).ticks);
    // The normalized values follow the truncated span: 0.799 of the 1 s remains, so 0.201 has
    // passed. The seconds above come out as the full 0.8.
    EXPECT_NEAR(owner->timer.GetTimeNormalized(), 0.201f, 1e-6f);
    EXPECT_NEAR(owner->timer.GetRemainTimeNormalized(), 0.799f, 1e-6f);
}

TEST_F(TimerFixture, LoopingTimerRestartsAtSpeedOneEvenWhenTheCallbackRestartsIt) {
    owner->timer = Timer(TimerMode::counterFixedUpdate, true);
    owner->timer.OnTimerReached = [this] {
        ++owner->reached;
        owner->timer.StartTimer(0.1f, 4);  // its speed is overridden by the loop's own restart
    };
    owner->timer.StartTimer(0.1f, 5);
    engine.RunFor(0.2, [&] { return owner->reached > 0; });
    ASSERT_EQ(owner->reached, 1);
    EXPECT_TRUE(owner->timer.isTimerActive);
    EXPECT_FALSE(owner->timer.isTimerDone);
    // The timer was started at 5 and the callback asked for 4. Ending at 1 with a full counter of
    // 5 steps shows that the loop's restart runs after the callback.
    EXPECT_EQ(owner->timer.count, 1);
    EXPECT_EQ(owner->timer.duration, 0.1f);
    EXPECT_EQ(owner->timer.timerCounter, 5);
}

TEST_F(TimerFixture, WallClockTimerStartedInThePastCompletesOnFirstUpdate) {
    Timer t(TimerMode::dateTime, false);
    int reached = 0;
    t.OnTimerReached = [&] { ++reached; };
    // The virtual clock moves only when the engine runs, so the exact comparison of end times
    // below holds.
    const DateTime now = engine.clock().UtcNow();
    // Started 61 s ago for 60 s, so it ended 1 s ago.
    t.StartTimer(60.0f, now.AddSeconds(-61.0), 1);
    EXPECT_EQ(t.endTime, now.AddSeconds(-1.0));
    t.TimerUpdate();
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(t.isTimerDone);
    EXPECT_FALSE(t.isTimerActive);
    t.TimerUpdate();  // inactive: nothing more
    EXPECT_EQ(reached, 1);
}

TEST_F(TimerFixture, WallClockTimerRunsOnTheVirtualClockAndNeverLoops) {
    Timer t(TimerMode::dateTime, true);
    int reached = 0;
    t.OnTimerReached = [&] { ++reached; };
    t.StartTimer(1.0f, 1);
    engine.RunFor(0.5);
    t.TimerUpdate();
    EXPECT_EQ(reached, 0);
    EXPECT_FLOAT_EQ(t.GetRemainSeconds(), 1.0f);  // 0.5 s left, rounded up
    // Brings the total to 1.1 s, past the 1 s duration. The timer was made with loop on, yet it
    // must end inactive.
    engine.RunFor(0.6);
    t.TimerUpdate();
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(t.isTimerActive);
}

TEST_F(TimerFixture, WallClockRemainingSecondsAreCeiledAndNeverNegative) {
    Timer t(TimerMode::dateTime, false);
    const DateTime now = engine.clock().UtcNow();
    struct Case {
        double startOffset;  // seconds relative to now
        float duration;
        float expected;
    };
    // Remaining time is offset + duration, rounded up: -9.8 + 10 = 0.2 gives 1, and -1.5 + 4 = 2.5
    // gives 3. With -20 + 10 = -10 the result stops at 0.
    for (Case c : {Case{-9.8, 10.0f, 1.0f}, Case{0.0, 10.0f, 10.0f}, Case{-1.5, 4.0f, 3.0f}, Case{-20.0, 10.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startOffset << " duration " << c.duration);
        t.OnTimerReached = [] {};
        t.StartTimer(c.duration, now.AddSeconds(c.startOffset), 1);
        EXPECT_FLOAT_EQ(t.GetRemainSeconds(), c.expected);
    }
}

TEST_F(TimerFixture, RemainingTimeTexts) {
    Timer t;
    struct Case {
        int64_t seconds;
        int parameters;
        const char* text;
    };
    const int64_t h1m5s7 = 3600 + 5 * 60 + 7;
    const int64_t d1h2m3s4 = 86400 + 2 * 3600 + 3 * 60 + 4;
    // One part shows all seconds (3907), two show minutes and seconds with hours folded into the
    // minutes (65:07), three show hours as well; other numbers give an empty text. Whole days are
    // left out of the longer forms: 2 h 3 min gives 123 minutes. Each part is padded to two
    // digits.
    for (Case c : {Case{h1m5s7, 2, "65:07"}, Case{h1m5s7, 3, "01:05:07"}, Case{h1m5s7, 1, "3907"},
                   Case{h1m5s7, 0, ""}, Case{h1m5s7, 4, ""}, Case{5, 1, "05"}, Case{5, 2, "00:05"},
                   Case{10 * 3600 + 9, 3, "10:00:09"}, Case{d1h2m3s4, 3, "02:03:04"}, Case{d1h2m3s4, 2, "123:04"}}) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s, " << c.parameters);
        // The span is set directly, so the texts depend on neither a clock nor a running
        // countdown.
        t.span = TimeSpan{c.seconds * TimeSpan::TicksPerSecond};
        EXPECT_EQ(t.GetRemainUsualTime(c.parameters), c.text);
    }
}

TEST_F(TimerFixture, StopPauseResumeAndCancel) {
    Timer t(TimerMode::counterFixedUpdate, false);
    int reached = 0;
    t.OnTimerReached = [&] { ++reached; };
    t.StartTimer(1.0f, 1);

    t.PauseTimer();
    EXPECT_FALSE(t.isTimerActive);
    t.ResumeTimer();
    EXPECT_TRUE(t.isTimerActive);

    // Cancelling keeps the callback, whereas StopTimer below drops it and clears the counter.
    // ResumeTimer depends on that callback.
    t.CancelTimer();
    EXPECT_FALSE(t.isTimerActive);
    EXPECT_FALSE(t.isTimerDone);
    EXPECT_TRUE(static_cast<bool>(t.OnTimerReached));

    t.ResumeTimer();
    t.StopTimer();
    EXPECT_FALSE(t.isTimerActive);
    EXPECT_EQ(t.timerCounter, 0);
    EXPECT_FALSE(static_cast<bool>(t.OnTimerReached));
    t.ResumeTimer();  // no callback: stays stopped
    EXPECT_FALSE(t.isTimerActive);
    t.TimerUpdate();
    EXPECT_EQ(reached, 0);
}

TEST_F(TimerFixture, RestartOnlyAfterAFirstStart) {
    Timer t(TimerMode::counterFixedUpdate, false);
    // With no earlier start there is no duration to reuse, so the call changes nothing, not even
    // count.
    t.RestartTimer(3);
    EXPECT_FALSE(t.isTimerActive);
    EXPECT_EQ(t.count, 1);
    t.StartTimer(0.5f, 1);
    t.CancelTimer();
    t.RestartTimer(3);
    EXPECT_TRUE(t.isTimerActive);
    EXPECT_EQ(t.count, 3);
    // The restart reuses the 0.5 s: 0.5 / 0.02 = 25 steps. The new count of 3 does not shrink the
    // counter itself.
    EXPECT_EQ(t.timerCounter, 25);
}

}  // namespace
}  // namespace ash
