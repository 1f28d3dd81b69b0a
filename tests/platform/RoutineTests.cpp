/*
 * Checks in which frame coroutines and timed calls by name resume, and how events treat
 * subscribers that leave or are destroyed. Waiter's routines leave marks of the form name@frame,
 * so comparing the marks shows both the order and the frame of a resumption. RoutineFixture runs
 * 0.1 s frames that hold 0.02 s physics steps, with one Waiter on one object. The event tests
 * raise their events directly and need an engine only where the subscriber is a component.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/events/Event.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

struct Waiter : Behaviour {
    ASH_COMPONENT(Waiter)
    std::vector<std::string> marks;
    bool flag = false;
    int fixedSeen = 0;
    void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Engine::Current()->frameCount())); }

    Routine Seconds(double s) {
        Mark("begin");
        co_await WaitForSeconds{s};
        Mark("seconds");
    }
    Routine UntilFlag() {
        // The condition reads the member through this whenever it is checked, so a test can set
        // flag between two frames.
        co_await WaitUntil{[this] { return flag; }};
        Mark("flag");
    }
    Routine Frames() {
        co_await NextFrame{};
        Mark("f1");
        co_await NextFrame{};
        Mark("f2");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate{};
        // Records the step count as seen from inside the step, which tells the exact step of the
        // resumption and not just its frame.
        fixedSeen = static_cast<int>(Engine::Current()->physicsStepCount());
        Mark("fixed");
    }
    Routine Inner() {
        co_await NextFrame{};
        Mark("inner");
    }
    Routine Outer() {
        co_await Inner();
        Mark("outer");
    }
    Routine StopsItself() {
        co_await NextFrame{};
        // Stopping from inside does not cut the routine off here: it runs on to its next co_await
        // and is not resumed from there, so the last mark is not made.
        StopAllCoroutines();
        Mark("after-stop-call");
        co_await NextFrame{};
        Mark("never");
    }
    // Receives the calls that Invoke makes by name. Returning false says there is no such method,
    // which ends in the logged error that the timed-call test claims for Nope.
    bool CallMethod(std::string_view name) override {
        if (name == "Ring") {
            Mark("ring");
            return true;
        }
        return false;
    }
};

struct RoutineFixture : ::testing::Test {
    // The engine must stay the first member, since go and w are created in its scene and members
    // are initialised in order of declaration. The lambda is called on the spot because the
    // settings have to be complete when the engine is built.
    Engine e{[] {
        EngineSettings s;
        s.frameTime = 0.1;
        s.fixedStep = 0.02;
        return s;
    }()};
    GameObject* go = e.scene().CreateObject("W");
    Waiter* w = go->AddComponent<Waiter>();
};

TEST_F(RoutineFixture, WaitForSecondsResumesAtTheFirstFrameAtOrAfterTheTime) {
    w->StartCoroutine(w->Seconds(0.25));
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin@0"}));  // runs at once up to its wait
    // Two frames reach 0.2 s, still short of 0.25 s.
    e.RunFor(0.2);
    EXPECT_EQ(w->marks.size(), 1u);
    e.Step();  // t = 0.3
    EXPECT_EQ(w->marks.back(), "seconds@3");
}

TEST_F(RoutineFixture, ZeroSecondsAndNextFrameNeverEndInTheirOwnFrame) {
    w->StartCoroutine(w->Seconds(0));
    w->StartCoroutine(w->Frames());
    // Both routines started in frame 0. A wait of zero seconds still costs one frame, and within
    // frame 1 they resume in the order they were started.
    e.Step();
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin@0", "seconds@1", "f1@1"}));
    e.Step();
    EXPECT_EQ(w->marks.back(), "f2@2");
}

TEST_F(RoutineFixture, WaitUntilIsCheckedOncePerFrame) {
    w->StartCoroutine(w->UntilFlag());
    e.RunFor(0.5);
    EXPECT_TRUE(w->marks.empty());
    // Five frames have passed without the flag; set between frames, it is seen in frame 6.
    w->flag = true;
    e.Step();
    EXPECT_EQ(w->marks, (std::vector<std::string>{"flag@6"}));
}

TEST_F(RoutineFixture, FixedStepWaitResumesInTheNextPhysicsStep) {
    w->StartCoroutine(w->Fixed());
    e.Step();  // a 0.1 s frame holds physics steps 1 to 5
    EXPECT_EQ(w->fixedSeen, 1);
    // Steps 1 to 5 are over when this wait begins, so the next one is step 6.
    w->StartCoroutine(w->Fixed());
    e.Step();
    EXPECT_EQ(w->fixedSeen, 6);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    w->StartCoroutine(w->Outer());
    e.Step();
    // Both marks carry frame 1: the outer routine goes on in the frame in which the inner one
    // ends, without a frame in between.
    EXPECT_EQ(w->marks, (std::vector<std::string>{"inner@1", "outer@1"}));
}

TEST_F(RoutineFixture, RoutinesStopOnDestroyAndOnDeactivate) {
    w->StartCoroutine(w->Seconds(0.15));
    // Going inactive ends the routine for good. Switching the object on again does not revive it,
    // so no second mark comes even after 1 s.
    go->SetActive(false);
    go->SetActive(true);
    e.RunFor(1.0);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin@0"}));
    w->StartCoroutine(w->UntilFlag());
    EXPECT_EQ(e.routineCount(), 1u);
    e.scene().Destroy(go);
    e.Step();
    EXPECT_EQ(e.routineCount(), 0u);
    // The object and its Waiter are gone after the step, so the fixture's pointer must not be used
    // any more.
    w = nullptr;
}

TEST_F(RoutineFixture, ARoutineMayStopItself) {
    w->StartCoroutine(w->StopsItself());
    e.RunFor(0.5);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"after-stop-call@1"}));
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(RoutineFixture, NothingStartsOnAnInactiveObject) {
    go->SetActive(false);
    test::ExpectLogged("Coroutine couldn't be started because the the game object 'W' is inactive!");
    // The result 0 stands for a routine that was not started; not even the part before its first
    // wait has run.
    EXPECT_EQ(w->StartCoroutine(w->Seconds(0.1)), 0u);
    EXPECT_TRUE(w->marks.empty());
}

TEST_F(RoutineFixture, TimedCallsByNameCancelRepeatAndDropWithTheirOwner) {
    w->Invoke("Ring", 0.25f);
    EXPECT_TRUE(w->IsInvoking("Ring"));
    e.RunFor(0.3);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"ring@3"}));
    EXPECT_FALSE(w->IsInvoking("Ring"));

    w->Invoke("Ring", 0.1f);
    w->CancelInvoke("Ring");
    e.RunFor(0.3);
    EXPECT_EQ(w->marks.size(), 1u);

    // Counted from here the calls fall at 0.1, 0.3 and 0.5 s, within the 0.6 s run. With the one
    // mark already present that makes 4.
    w->InvokeRepeating("Ring", 0.1f, 0.2f);
    e.RunFor(0.6);  // t 0.3 → 0.9: calls at 0.4, 0.6, 0.8
    EXPECT_EQ(w->marks.size(), 4u);

    test::ExpectLogged("Trying to Invoke method: Waiter.Nope couldn't be called.");
    w->Invoke("Nope", 0.0f);
    e.Step();

    w->Invoke("Ring", 0.5f);
    e.scene().Destroy(go);
    e.RunFor(1.0);  // the call is dropped; nothing dangles (ASan checks)
}

// ---- events ----

struct Listener {
    // Shared by the listeners of a test, so that their entries form one sequence.
    std::vector<std::string>* out;
    std::string name;
    // ev and other let a handler change the subscriber list while a raise is going through it.
    Event<int>* ev = nullptr;
    Listener* other = nullptr;
    void Hear(int v) { out->push_back(name + std::to_string(v)); }
    void HearAndLeave(int v) {
        Hear(v);
        ev->Unsubscribe(this, &Listener::HearAndLeave);
    }
    void HearAndRemoveOther(int v) {
        Hear(v);
        ev->Unsubscribe(other, &Listener::Hear);
    }
};

TEST(Events, OrderDuplicatesAndRemovalDuringRaise) {
    std::vector<std::string> out;
    Event<int> ev;
    ev.Raise(1);  // no subscriber: nothing happens
    Listener a{&out, "a", &ev}, b{&out, "b", &ev}, c{&out, "c", &ev};
    ev.Subscribe(&a, &Listener::HearAndLeave);
    ev.Subscribe(&b, &Listener::Hear);
    c.other = &b;
    ev.Subscribe(&c, &Listener::HearAndRemoveOther);
    EXPECT_TRUE(ev.Contains(&b, &Listener::Hear));
    // A subscription is the pair of object and method, so the same object with another method does
    // not count.
    EXPECT_FALSE(ev.Contains(&b, &Listener::HearAndLeave));
    EXPECT_FALSE(ev.Contains(&a, &Listener::Hear));
    ev.Raise(1);
    // the raise runs the list as it stood; the removals apply to the next raise
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "c1"}));
    out.clear();
    // The first raise took out a, by its own request, and b, by c's. Now c asks for b's removal
    // once more, which must be harmless although b is no longer subscribed.
    ev.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"c2"}));
    EXPECT_FALSE(ev.Contains(&a, &Listener::HearAndLeave));
}

struct Ear : Behaviour {
    ASH_COMPONENT(Ear)
    int heard = 0;
    void Hear(int) { ++heard; }
};

TEST(Events, SubscribersOnDestroyedObjectsAreSkipped) {
    Engine e;
    Event<int> ev;
    GameObject* go = e.scene().CreateObject("E");
    Ear* ear = go->AddComponent<Ear>();
    ev.Subscribe(ear, &Ear::Hear);
    ev.Raise(1);
    EXPECT_EQ(ear->heard, 1);
    e.scene().Destroy(go);
    e.Step();
    ev.Raise(2);  // would be a use after free without the owner check
    // The dead subscriber is passed over, but its entry still counts in the size.
    EXPECT_EQ(ev.size(), 1u);
}

}  // namespace
}  // namespace ash
