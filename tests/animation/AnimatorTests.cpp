#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/loop/Engine.h"

namespace ash {
namespace {

/// Notes every animation event it answers, with the simulated time.
class EventListener : public Behaviour {
    ASH_COMPONENT(EventListener)
public:
    std::vector<std::pair<std::string, double>> heard;
    Animator* switchOn = nullptr;  ///< when set, "Hit" makes the animator play "Idle"
    bool CallMethod(std::string_view name) override {
        if (name == "Hit" || name == "Swing" || name == "Pose") {
            heard.emplace_back(std::string(name), Engine::Current()->time());
            if (switchOn && name == "Hit") switchOn->Play("Idle");
            return true;
        }
        return false;
    }
    int Count(const std::string& n) const {
        int c = 0;
        for (const auto& h : heard) c += h.first == n;
        return c;
    }
};

AnimatorState State(const std::string& name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = loop;
    s.events = std::move(events);
    return s;
}

AnimatorTransition OnTrigger(const std::string& to, bool toSelf = true) {
    AnimatorTransition t;
    t.from = "Any";
    t.to = to;
    t.conditions.push_back({to, AnimatorConditionMode::If});
    t.canTransitionToSelf = toSelf;
    return t;
}

struct AnimatorFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    Animator* animator = nullptr;
    EventListener* listener = nullptr;

    void SetUp() override {
        EngineSettings s;
        s.frameTime = 0.01;  // fine frames so event times read close to their marks
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        controller->name = "TestController";
        controller->defaultState = "Idle";
        controller->states.push_back(State("Idle", 1.0f, true));
    }
    void Make() {
        GameObject* go = engine->scene().CreateObject("Hero");
        listener = go->AddComponent<EventListener>();
        animator = go->AddComponent<Animator>();
        animator->controller = controller;
    }
    std::vector<double> TimesOf(const std::string& n) const {
        std::vector<double> t;
        for (const auto& h : listener->heard)
            if (h.first == n) t.push_back(h.second);
        return t;
    }
};

TEST_F(AnimatorFixture, LoopingClipEventsFollowTheSpeed) {
    struct Case {
        float speed;
        int hitsIn2s;
        double firstHit;
    };
    for (const Case c : {Case{1.0f, 2, 0.5}, Case{2.0f, 4, 0.25}, Case{0.5f, 1, 1.0}}) {
        SetUp();
        controller->states.push_back(State("Chop", 1.0f, true, {{0.5f, "Hit"}}));
        controller->transitions.push_back(OnTrigger("Chop"));
        Make();
        animator->speed = c.speed;
        animator->SetTrigger("Chop");
        engine->RunFor(2.0 + 1e-6);
        SCOPED_TRACE(c.speed);
        ASSERT_EQ(listener->Count("Hit"), c.hitsIn2s);
        EXPECT_NEAR(TimesOf("Hit")[0], c.firstHit, 0.011);
        if (c.hitsIn2s > 1) {
            EXPECT_NEAR(TimesOf("Hit")[1] - TimesOf("Hit")[0], 1.0 / c.speed, 0.011);
        }
        EXPECT_EQ(animator->EventCount("Hit"), c.hitsIn2s);
        EXPECT_EQ(animator->currentStateName(), "Chop");
    }
}

TEST_F(AnimatorFixture, OneShotClipFiresOnceAndRetriggerRestartsIt) {
    controller->states.push_back(State("PickUp", 1.0f, false, {{0.5f, "Hit"}}));
    controller->transitions.push_back(OnTrigger("PickUp"));
    Make();
    animator->SetTrigger("PickUp");
    engine->RunFor(3.0);
    EXPECT_EQ(listener->Count("Hit"), 1);  // the clip holds its last frame
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    EXPECT_FALSE(animator->IsTriggerSet("PickUp"));  // the transition took it

    animator->SetTrigger("PickUp");  // back to the start of the same state
    engine->RunFor(0.3);
    EXPECT_LT(animator->normalizedTime(), 0.5f);
    engine->RunFor(0.3);
    EXPECT_EQ(listener->Count("Hit"), 2);
    EXPECT_EQ(animator->StateEnterCount("PickUp"), 2);
}

TEST_F(AnimatorFixture, NoSelfTransitionKeepsThePlayingClip) {
    controller->states.push_back(State("Chop", 1.0f, true, {{0.5f, "Hit"}}));
    controller->transitions.push_back(OnTrigger("Chop", false));
    Make();
    animator->SetTrigger("Chop");
    engine->RunFor(0.4);
    animator->SetTrigger("Chop");
    engine->RunFor(0.2);
    EXPECT_EQ(animator->StateEnterCount("Chop"), 1);
    EXPECT_EQ(listener->Count("Hit"), 1);  // not pushed back by the second trigger
    EXPECT_TRUE(animator->IsTriggerSet("Chop"));
}

TEST_F(AnimatorFixture, BoolsDriveTransitionsBothWays) {
    controller->states.push_back(State("Run", 0.6f, true, {{0.0f, "Swing"}}));
    AnimatorTransition toRun;
    toRun.from = "Idle";
    toRun.to = "Run";
    toRun.conditions.push_back({"Run", AnimatorConditionMode::If});
    AnimatorTransition back;
    back.from = "Run";
    back.to = "Idle";
    back.conditions.push_back({"Run", AnimatorConditionMode::IfNot});
    controller->transitions = {toRun, back};
    Make();
    engine->RunFor(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("Run", true);
    engine->RunFor(1.25);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_EQ(listener->Count("Swing"), 3);  // at 0, 0.6 and 1.2 of the clip: events at 0 fire too
    animator->SetBool("Run", false);
    engine->Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// frames with nothing changed skip the search; a change of what it reads must not
TEST_F(AnimatorFixture, ATransitionOpensAfterQuietFramesWhenWhatItReadsChanges) {
    controller->states.push_back(State("Run", 0.6f, true));
    controller->transitions = {OnTrigger("Run")};
    Make();
    animator->SetBool("Walk", true);  // read by no transition of this controller
    engine->RunFor(0.2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("Run");
    animator->ResetTrigger("Run");
    engine->RunFor(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");  // the trigger came and went
    // only the controller changes: its new transition holds at once
    auto other = std::make_shared<AnimatorController>(*controller);
    AnimatorTransition walk;
    walk.from = "Idle";
    walk.to = "Run";
    walk.conditions.push_back({"Walk", AnimatorConditionMode::If});
    other->transitions.push_back(walk);
    animator->controller = other;
    engine->Step();
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimatorFixture, ExitTimeReturnsAfterTheClip) {
    controller->states.push_back(State("Kick", 0.5f, false, {{0.25f, "Hit"}}));
    controller->transitions.push_back(OnTrigger("Kick"));
    AnimatorTransition done;
    done.from = "Kick";
    done.to = "Idle";
    done.exitTime = 1.0f;
    controller->transitions.push_back(done);
    AnimatorTransition never;  // neither condition nor exit time: never taken
    never.from = "Idle";
    never.to = "Kick";
    controller->transitions.push_back(never);
    Make();
    animator->SetTrigger("Kick");
    engine->RunFor(0.3);
    EXPECT_EQ(animator->currentStateName(), "Kick");
    engine->RunFor(0.5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(listener->Count("Hit"), 1);
}

/// Changes a bool no transition reads on its animator every frame, so that the animator
/// searches its transitions afresh each frame instead of keeping the last answer.
class ParameterChurn : public Behaviour {
    ASH_COMPONENT(ParameterChurn)
public:
    void Update() override {
        if (auto* a = GetComponent<Animator>()) a->SetBool("Churn", !a->GetBool("Churn"));
    }
};

// exit-time transitions (alone or with conditions) open on the same frame whether the
// frames before were answered from the kept search or searched afresh
TEST_F(AnimatorFixture, ExitTimesOpenOnTheFrameAFreshSearchWouldTakeThem) {
    controller->states.push_back(State("Work", 1.0f, true));
    controller->states.push_back(State("Run", 0.4f, true));
    controller->transitions.push_back(OnTrigger("Work"));
    AnimatorTransition fast;  // held back by its condition and its exit time
    fast.from = "Work";
    fast.to = "Run";
    fast.exitTime = 0.5f;
    fast.conditions.push_back({"Fast", AnimatorConditionMode::If});
    AnimatorTransition done;  // held back by its exit time alone, past the first round
    done.from = "Work";
    done.to = "Idle";
    done.exitTime = 1.5f;
    AnimatorTransition back;
    back.from = "Run";
    back.to = "Work";
    back.exitTime = 2.0f;
    back.conditions.push_back({"Fast", AnimatorConditionMode::IfNot});
    controller->transitions.insert(controller->transitions.end(), {fast, done, back});
    struct Change {
        double at;
        const char* bool_;  ///< a bool to set, or none
        bool value;
        float speed;        ///< a speed to set when >= 0
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"nothing set", {}},
        {"fast before its exit time", {{0.2, "Fast", true, -1}}},
        {"fast after its exit time", {{0.8, "Fast", true, -1}}},
        {"fast, then slow in the run", {{0.3, "Fast", true, -1}, {0.7, "Fast", false, -1}}},
        {"twice the speed", {{0.1, nullptr, false, 2.0f}}},
        {"paused and resumed", {{0.4, nullptr, false, 0.0f}, {0.9, nullptr, false, 1.0f}}},
        {"another trigger while working", {{0.6, "Work", true, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        Animator* kept = animator;
        GameObject* other = engine->scene().CreateObject("Fresh");
        auto* fresh = other->AddComponent<Animator>();
        fresh->controller = controller;
        fresh->historyLimit = 100000;  // the churn notes a record each frame
        other->AddComponent<ParameterChurn>();
        for (Animator* a : {kept, fresh}) a->SetTrigger("Work");
        double now = 0;
        for (const Change& ch : c.changes) {
            engine->RunFor(ch.at - now);
            now = ch.at;
            for (Animator* a : {kept, fresh}) {
                if (ch.bool_ && std::string(ch.bool_) == "Work") a->SetTrigger("Work");
                else if (ch.bool_) a->SetBool(ch.bool_, ch.value);
                if (ch.speed >= 0) a->SetSpeed(ch.speed);
            }
        }
        engine->RunFor(4.0 - now);
        auto states = [](const Animator* a) {
            std::vector<std::pair<double, std::string>> out;
            for (const auto& r : a->history())
                if (r.kind == Animator::Record::Kind::State) out.emplace_back(r.time, r.name);
            return out;
        };
        EXPECT_EQ(states(kept), states(fresh));
        EXPECT_GE(states(kept).size(), 3u);  // the clip ended at least once by its exit time
        EXPECT_EQ(kept->normalizedTime(), fresh->normalizedTime());
        engine->scene().DestroyImmediate(kept->gameObject());
        engine->scene().DestroyImmediate(other);
    }
}

TEST_F(AnimatorFixture, AnEventThatChangesStateStopsTheOldClipsEvents) {
    controller->states.push_back(State("Combo", 1.0f, true, {{0.2f, "Hit"}, {0.2f, "Swing"}, {0.1f, "Pose"}}));
    controller->transitions.push_back(OnTrigger("Combo"));
    Make();
    listener->switchOn = animator;
    animator->SetTrigger("Combo");
    engine->RunFor(2.0);
    // events run in clip-time order; Hit switches to Idle, so Swing never plays
    EXPECT_EQ(listener->Count("Pose"), 1);
    EXPECT_EQ(listener->Count("Hit"), 1);
    EXPECT_EQ(listener->Count("Swing"), 0);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, RecordsWhatPlayedAndUnansweredEvents) {
    controller->states.push_back(State("Pose", 0.0f, false, {{0.0f, "Pose"}, {0.0f, "Nobody"}}));
    controller->transitions.push_back(OnTrigger("Pose"));
    Make();
    animator->SetBool("Crafting", true);
    animator->SetBool("Crafting", true);  // no change, no record
    animator->SetBool("Hacking", false);  // never set: reads false already
    animator->SetSpeed(3.0f);
    animator->SetTrigger("Pose");
    engine->RunFor(1.0);
    EXPECT_EQ(listener->Count("Pose"), 1);  // a pose fires once on entry
    EXPECT_EQ(animator->unansweredEvents(), 1);
    bool logged = false;
    for (const auto& l : engine->log().lines()) logged |= l.text.find("'Nobody'") != std::string::npos;
    EXPECT_TRUE(logged);

    std::vector<std::string> kinds;
    for (const auto& r : animator->history())
        kinds.push_back(std::to_string(static_cast<int>(r.kind)) + ":" + r.name);
    using K = Animator::Record::Kind;
    auto k = [](K kind, const char* n) { return std::to_string(static_cast<int>(kind)) + ":" + n; };
    // the controller came after the creation step: the default state starts with the first frame
    EXPECT_EQ(kinds, (std::vector<std::string>{k(K::Bool, "Crafting"), k(K::Speed, "speed"), k(K::Trigger, "Pose"),
                                               k(K::State, "Idle"), k(K::State, "Pose"), k(K::Event, "Pose"),
                                               k(K::Event, "Nobody")}));
    nlohmann::json dump;
    animator->DumpState(dump);
    EXPECT_EQ(dump["state"], "Pose");
    EXPECT_EQ(dump["bools"]["Crafting"], true);
    EXPECT_EQ(dump["eventCounts"]["Pose"], 1);
}

TEST_F(AnimatorFixture, HistoryKeepsTheNewestRecordsInOrderAsItsLimitChanges) {
    Make();
    int next = 0;
    // names too long for a short string: a full history reuses the oldest's storage
    auto name = [](int i) { return "a-rather-long-parameter-" + std::to_string(i); };
    auto note = [&](int times) {
        for (int i = 0; i < times; ++i) animator->SetBool(name(next++), true);
    };
    auto kept = [&] {
        std::vector<std::string> names;
        for (const auto& r : animator->history()) names.push_back(r.name);
        return names;
    };
    auto names = [&](int from, int to) {
        std::vector<std::string> v;
        for (int i = from; i <= to; ++i) v.push_back(name(i));
        return v;
    };
    struct Step {
        int limit, notes, firstKept, lastKept;
    };
    // the limit grows, shrinks and drops to nothing between notes
    for (const Step st : {Step{3, 7, 4, 6}, Step{5, 2, 4, 8}, Step{5, 4, 8, 12}, Step{2, 1, 12, 13},
                          Step{0, 2, 0, -1}, Step{4, 6, 18, 21}}) {
        animator->historyLimit = st.limit;
        note(st.notes);
        SCOPED_TRACE(st.limit);
        EXPECT_EQ(kept(), names(st.firstKept, st.lastKept));
    }
    // the dump shows the last twenty, oldest first, from a history that wrapped
    animator->historyLimit = 25;
    note(60);
    nlohmann::json dump;
    animator->DumpState(dump);
    ASSERT_EQ(dump["recent"].size(), 20u);
    EXPECT_EQ(dump["recent"][0]["name"], name(next - 20));
    EXPECT_EQ(dump["recent"][19]["name"], name(next - 1));
    EXPECT_EQ(dump["recent"][19]["value"], 1.0f);
    EXPECT_EQ(kept().size(), 25u);
    EXPECT_EQ(kept().front(), name(next - 25));
}

TEST_F(AnimatorFixture, TemplateCopiesStartAfresh) {
    controller->states.push_back(State("Chop", 1.0f, true, {{0.5f, "Hit"}}));
    controller->transitions.push_back(OnTrigger("Chop"));
    Make();
    animator->SetTrigger("Chop");
    animator->speed = 2.0f;
    engine->RunFor(1.0);
    GameObject* copy = engine->scene().Instantiate(animator->gameObject());
    auto* a2 = copy->GetComponent<Animator>();
    EXPECT_EQ(a2->controller, controller);
    EXPECT_EQ(a2->speed, 2.0f);
    EXPECT_EQ(a2->EventCount("Hit"), 0);
    EXPECT_EQ(a2->currentStateName(), "Idle");
    EXPECT_FALSE(a2->IsTriggerSet("Chop"));
}

TEST(ParticleSystemTest, CountsEmissions) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("Chips");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Emit(15);
    ps->Emit(0);
    ps->Emit(50);
    EXPECT_EQ(ps->emittedCount(), 65);
    EXPECT_EQ(ps->emitCalls(), 2);
}

}  // namespace
}  // namespace ash
