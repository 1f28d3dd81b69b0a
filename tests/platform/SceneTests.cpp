/*
 * Checks the scene: which engine calls a behaviour gets and in what order, destruction, lookup,
 * templates, transforms, and behaviour lists that change in the middle of a pass. Many of the
 * tests attach Recorders to a CallLog and compare its entries. The engine is stepped by hand, so
 * creation calls, which come before the first step, can be told from frame calls. Destruction
 * normally waits for the end of a frame, so those tests look at the state both before and after a
 * step.
 */
#include <gtest/gtest.h>
#include <functional>

#include "SceneTestSupport.h"

namespace ash {
namespace {

using test::CallLog;
using test::Recorder;

// Sets log and who before handing the component over, because on an active object outside a batch
// Awake runs within AddComponent. The object takes ownership through the move; the pointer
// returned is valid only while the component lives.
Recorder* AddRecorder(GameObject* go, CallLog& log, const std::string& who) {
    auto r = std::make_unique<Recorder>();
    r->log = &log;
    r->who = who;
    return static_cast<Recorder*>(go->AddComponent(std::move(r)));
}

TEST(EngineCalls, CreationThenFirstFrameThenFrame) {
    CallLog log;
    Engine e;
    AddRecorder(e.scene().CreateObject("A"), log, "A");
    // The creation calls have come at once, before any frame; Start waits for the first step.
    ASSERT_EQ(log.calls, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    e.Step();
    EXPECT_LT(log.IndexOf("A:OnEnable"), log.IndexOf("A:Start"));
    EXPECT_LT(log.IndexOf("A:Start"), log.IndexOf("A:Update"));
    EXPECT_EQ(log.Count("A:Start"), 1u);
    e.Step();
    EXPECT_EQ(log.Count("A:Start"), 1u);
    EXPECT_EQ(log.Count("A:Update"), 2u);
}

// A lower execution order goes first, so -100 puts this behaviour ahead of a plain Recorder
// whatever the order of creation.
struct Early : Recorder {
    ASH_COMPONENT(Early)
    int ExecutionOrder() const override { return -100; }
};

TEST(EngineCalls, BatchRunsCreationStepsAfterAllObjectsExistInExecutionOrder) {
    CallLog log;
    Engine e;
    // An open batch holds the creation calls back. Without it A:Awake would run as soon as A got
    // its recorder, before Main existed.
    e.scene().BeginBatch();
    AddRecorder(e.scene().CreateObject("A"), log, "A");
    auto early = std::make_unique<Early>();
    early->log = &log;
    early->who = "Main";
    e.scene().CreateObject("M")->AddComponent(std::move(early));
    EXPECT_TRUE(log.calls.empty());
    e.scene().EndBatch();
    // Each behaviour gets its Awake and OnEnable as a pair before the next one has its turn; the
    // Awake calls do not all come first.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Main:Awake", "Main:OnEnable", "A:Awake", "A:OnEnable"}));
}

TEST(EngineCalls, InactiveObjectGetsCreationStepOnFirstActivation) {
    CallLog log;
    Engine e;
    GameObject* parent = e.scene().CreateObject("P");
    parent->SetActive(false);
    // The child itself is never switched off here. Its inactive parent alone is enough to hold
    // back its creation calls.
    GameObject* child = e.scene().CreateObject("C", parent->transform());
    AddRecorder(child, log, "C");
    e.Step();
    EXPECT_TRUE(log.calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.calls.back(), "C:OnDisable");
    parent->SetActive(true);
    // Awake comes once in a behaviour's life, OnEnable with every activation.
    EXPECT_EQ(log.Count("C:Awake"), 1u);
    EXPECT_EQ(log.Count("C:OnEnable"), 2u);
}

// One run and its expected counts: frames is seconds times fps, and steps is seconds divided by
// fixed. For 10 s at 60 fps with 0.02 s steps that gives 600 frames and 500 steps.
struct PhysicsStepCase {
    double seconds, fps, fixed;
    long long frames, steps;
};
class PhysicsStepCount : public ::testing::TestWithParam<PhysicsStepCase> {};
TEST_P(PhysicsStepCount, MatchesRunLength) {
    const auto c = GetParam();
    EngineSettings s;
    s.frameTime = 1.0 / c.fps;
    s.fixedStep = c.fixed;
    CallLog log;
    Engine e(s);
    AddRecorder(e.scene().CreateObject("A"), log, "A");
    e.RunFor(c.seconds);
    // The counts must be exact even where a frame is no whole number of steps, as with 1/30 s
    // against 0.02 s, or where a step of 0.1 s spans three frames. Rounding must neither lose a
    // step nor add one.
    EXPECT_EQ(e.frameCount(), c.frames);
    EXPECT_EQ(e.physicsStepCount(), c.steps);
    EXPECT_EQ(static_cast<long long>(log.Count("A:FixedUpdate")), c.steps);
}
INSTANTIATE_TEST_SUITE_P(Runs, PhysicsStepCount,
                         ::testing::Values(PhysicsStepCase{1.0, 30, 0.02, 30, 50}, PhysicsStepCase{10.0, 60, 0.02, 600, 500},
                                           PhysicsStepCase{2.0, 10, 0.05, 20, 40}, PhysicsStepCase{1.0, 30, 0.1, 30, 10}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // numbers are cut to integers and the step is given in milliseconds.
                             // The first case becomes s1_fps30_step20ms.
                             return "s" + std::to_string(static_cast<int>(info.param.seconds)) + "_fps" +
                                    std::to_string(static_cast<int>(info.param.fps)) + "_step" +
                                    std::to_string(static_cast<int>(info.param.fixed * 1000)) + "ms";
                         });

TEST(EngineCalls, FocusQuitAndDestroy) {
    CallLog log;
    Engine e;
    GameObject* go = e.scene().CreateObject("A");
    AddRecorder(go, log, "A");
    e.Step();
    e.SetFocus(false);
    // Neither lost focus nor Quit keeps the later step from running, and that step carries out the
    // destruction.
    e.Quit();
    e.scene().Destroy(go);
    EXPECT_EQ(log.Count("A:OnDestroy"), 0u);  // at the end of the frame
    e.Step();
    EXPECT_EQ(log.Count("A:Unfocus"), 1u);
    EXPECT_EQ(log.Count("A:Quit"), 1u);
    // An enabled behaviour is disabled before it is destroyed.
    EXPECT_LT(log.IndexOf("A:OnDisable"), log.IndexOf("A:OnDestroy"));
    EXPECT_EQ(e.scene().objects().size(), 0u);
}

TEST(Destroy, DelayedDestroyHappensAtTheFirstFrameEndAfterTheDelay) {
    EngineSettings s;
    s.frameTime = 0.1;
    Engine e(s);
    GameObject* go = e.scene().CreateObject("A");
    Ref<GameObject> ref(go);
    e.scene().Destroy(go, 0.45f);
    // Four frames end at 0.4 s, before the 0.45 s delay is over; the fifth ends at 0.5 s and takes
    // the object away.
    e.RunFor(0.4);
    EXPECT_TRUE(ref);
    e.Step();
    EXPECT_FALSE(ref);
}

TEST(Destroy, DestroyingAParentDestroysChildrenAndRefsReadNone) {
    CallLog log;
    Engine e;
    GameObject* p = e.scene().CreateObject("P");
    GameObject* c = e.scene().CreateObject("C", p->transform());
    Recorder* rec = AddRecorder(c, log, "C");
    Ref<GameObject> pr(p), cr(c);
    Ref<Recorder> rr(rec);
    Ref<Transform> tr(c->transform());
    e.scene().Destroy(p);
    // Destroy has only scheduled the removal, so references to the child, its component and its
    // transform still hold until the frame ends.
    EXPECT_TRUE(cr && rr && tr);
    e.Step();
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(tr);
    // A reference to something destroyed gives null and not the old address.
    EXPECT_EQ(rr.get(), nullptr);
    EXPECT_EQ(e.scene().Find("C"), nullptr);
}

TEST(Destroy, ComponentAloneLeavesTheObject) {
    CallLog log;
    Engine e;
    GameObject* go = e.scene().CreateObject("A");
    Recorder* r = AddRecorder(go, log, "A");
    e.scene().Destroy(r);
    e.Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(log.Count("A:OnDestroy"), 1u);
    EXPECT_EQ(e.scene().Find("A"), go);
}

TEST(Find, ByTypeNameTagAndPathWithAndWithoutInactive) {
    CallLog log;
    Engine e;
    GameObject* a = e.scene().CreateObject("A");
    GameObject* b = e.scene().CreateObject("B", a->transform());
    b->SetTag("Lobby");
    AddRecorder(a, log, "a");
    AddRecorder(b, log, "b");
    b->SetActive(false);
    EXPECT_EQ(e.scene().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(e.scene().FindObjectsOfType<Recorder>(true).size(), 2u);
    // With B inactive, lookups by name and by tag pass it over, while FindByPath still reaches it.
    EXPECT_EQ(e.scene().Find("B"), nullptr);
    EXPECT_EQ(e.scene().FindByPath("A/B"), b);
    EXPECT_EQ(e.scene().FindWithTag("Lobby"), nullptr);
    b->SetActive(true);
    EXPECT_EQ(e.scene().Find("A/B"), b);
    EXPECT_EQ(e.scene().FindWithTag("Lobby"), b);
    // The search starts with the object itself, so A finds its own recorder before B's. The search
    // through the parents below does likewise for B.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>()->who, "a");
    EXPECT_EQ(b->GetComponentInParent<Recorder>()->who, "b");
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

// Has one field of each kind the copy test needs: references that point into the template, one
// that points out of it, and a plain value.
struct Holder : Behaviour {
    ASH_COMPONENT(Holder)
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<Holder> outside;
    float value = 0;
    // Lists each field by name and member pointer to whatever visitor is passed in. The copy test
    // relies on these fields being carried over.
    template <class F>
    static void Describe(F& f) {
        f.Field("target", &Holder::target);
        f.Field("point", &Holder::point);
        f.Field("outside", &Holder::outside);
        f.Field("value", &Holder::value);
    }
};

TEST(Templates, CopyKeepsFieldsAndRepointsInnerReferences) {
    Engine e;
    Scene& s = e.scene();
    GameObject* outsider = s.CreateObject("Outsider");
    Holder* outsideHolder = outsider->AddComponent<Holder>();
    GameObject* t = s.CreateTemplateObject("Crate");
    GameObject* tChild = s.CreateTemplateObject("Lid", t->transform());
    tChild->transform()->SetLocalPosition({0, 1, 0});
    Holder* h = t->AddComponent<Holder>();
    // target and point lead to the template's own child, while outside leads to an object in the
    // scene. The copy must treat the two kinds differently.
    h->target = Ref<GameObject>(tChild);
    h->point = Ref<Transform>(tChild->transform());
    h->outside = Ref<Holder>(outsideHolder);
    h->value = 2.5f;
    s.AddTemplate("Crate", t);
    EXPECT_EQ(s.FindObjectsOfType<Holder>().size(), 1u);  // templates are not in the scene

    GameObject* parent = s.CreateObject("Folder");
    parent->transform()->SetPosition({10, 0, 0});
    // The position is in world space even though a parent is given: Folder stands at x = 10, yet
    // the copy ends up at (3, 0, 4) and its lid, one unit higher, at (3, 1, 4).
    GameObject* copy = s.Instantiate(s.GetTemplate("Crate"), {3, 0, 4}, Quaternion::identity(), parent->transform());
    ASSERT_NE(copy, nullptr);
    Holder* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_TRUE(ch->awoken());
    EXPECT_EQ(ch->value, 2.5f);
    GameObject* lid = copy->transform()->Find("Lid")->gameObject();
    // References into the template now lead to the matching parts of the copy. The one pointing
    // outside is kept as it was.
    EXPECT_EQ(ch->target.get(), lid);
    EXPECT_EQ(ch->point.get(), lid->transform());
    EXPECT_EQ(ch->outside.get(), outsideHolder);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 0, 4));
    EXPECT_EQ(lid->transform()->position(), Vector3(3, 1, 4));
    EXPECT_EQ(h->target.get(), tChild);  // the template is untouched
}

TEST(Transform, ParentChangeKeepsOrResetsPose) {
    Engine e;
    GameObject* p = e.scene().CreateObject("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    GameObject* c = e.scene().CreateObject("C");
    c->transform()->SetPosition({10, 0, 5});
    // Passing true keeps the world pose and works out a new local one. The child lies 5 along
    // world z from a parent turned by 90°, which is -5 on the parent's own x axis.
    c->transform()->SetParent(p->transform(), true);
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    Vector3 l = c->transform()->localPosition();
    EXPECT_NEAR(l.x, -5, 1e-4);  // forward of a 90° yaw is +x
    EXPECT_NEAR(l.z, 0, 1e-4);
    GameObject* d = e.scene().CreateObject("D");
    d->transform()->SetLocalPosition({1, 0, 0});
    d->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(d->transform()->localPosition(), Vector3(1, 0, 0));
    // Passing false keeps the local pose, so the object moves in the world. Under the 90° yaw the
    // parent's x axis points along world -z, which turns a local x of 1 into a world z of -1.
    EXPECT_NEAR(d->transform()->position().z, -1, 1e-4);
    Vector3 eu = Quaternion::Euler(30, 45, 60).eulerAngles();
    EXPECT_NEAR(eu.x, 30, 1e-3);
    EXPECT_NEAR(eu.y, 45, 1e-3);
    EXPECT_NEAR(eu.z, 60, 1e-3);
}

}  // namespace
}  // namespace ash

namespace ash {
namespace {

// behaviours whose class has no code for a frame call are skipped in that pass; one that
// has it, however it came by it, is called
struct OnlyFixed : Behaviour {
    ASH_COMPONENT(OnlyFixed)
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
struct LateToo : OnlyFixed {  // names no class of its own: its LateUpdate must still run
    int late = 0;
    void LateUpdate() override { ++late; }
};
class Hidden : public Behaviour {  // an override the engine cannot see
    ASH_COMPONENT(Hidden)
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

TEST(EngineCalls, FrameCallsFollowTheCodeAClassHas) {
    EXPECT_EQ(FrameCallsOf<OnlyFixed>(), static_cast<unsigned>(kCallsFixedUpdate));
    // Only the Update bit is checked, so the test leaves open which other calls are reported for a
    // class with a private override.
    EXPECT_EQ(FrameCallsOf<Hidden>() & kCallsUpdate, static_cast<unsigned>(kCallsUpdate));
    EngineSettings s;
    // With one physics step in each 0.02 s frame, five frames give the five FixedUpdate calls
    // expected below.
    s.frameTime = 0.02;
    Engine e(s);
    auto* fixed = e.scene().CreateObject("A")->AddComponent<OnlyFixed>();
    auto* late = e.scene().CreateObject("B")->AddComponent<LateToo>();
    auto* hidden = e.scene().CreateObject("C")->AddComponent<Hidden>();
    EXPECT_EQ(fixed->FrameCalls(), static_cast<unsigned>(kCallsFixedUpdate));
    // LateToo has no ASH_COMPONENT of its own, so a mask worked out for OnlyFixed would leave out
    // its LateUpdate. Reporting every call avoids that, at the price of some empty ones.
    EXPECT_EQ(late->FrameCalls(), static_cast<unsigned>(kCallsAll));
    for (int i = 0; i < 5; ++i) e.Step();
    EXPECT_EQ(fixed->fixed, 5);
    EXPECT_EQ(late->fixed, 5);
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(hidden->updates, 5);
}

}  // namespace
}  // namespace ash

namespace ash {
namespace {

// the physics sync reads a world pose again only when the chain stamp moves
TEST(Transform, ChainStampMovesWithAnyChangeUpTheChainOnly) {
    Engine e;
    GameObject* root = e.scene().CreateObject("Root");
    GameObject* mid = e.scene().CreateObject("Mid", root->transform());
    GameObject* leaf = e.scene().CreateObject("Leaf", mid->transform());
    GameObject* other = e.scene().CreateObject("Other");
    Transform* t = leaf->transform();
    uint64_t last = t->chainStamp();
    // Compares the stamp with the one from the previous call and then remembers it, so each check
    // covers just the changes made since the last check.
    const auto moved = [&] {
        const uint64_t now = t->chainStamp();
        const bool changed = now != last;
        last = now;
        return changed;
    };
    other->transform()->SetPosition({1, 2, 3});
    (void)t->position();
    // Reading a world pose must leave the stamp alone, or the physics sync would read again every
    // time.
    EXPECT_FALSE(moved()) << "another object or a read";
    root->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(moved()) << "the root moved";
    mid->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(moved()) << "the parent turned";
    root->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(moved()) << "the root grew";
    leaf->transform()->SetParent(other->transform());
    EXPECT_TRUE(moved()) << "a new parent";
    // Leaf now hangs under Other, so Mid is no longer in its chain and moving it must not show.
    mid->transform()->SetPosition({5, 5, 5});
    EXPECT_FALSE(moved()) << "the old parent";
    other->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(moved()) << "the new parent";
}

}  // namespace
}  // namespace ash

namespace ash {
namespace {

using test::CallLog;

// a behaviour that, at its second frame, adds an earlier behaviour or destroys another at once
class Reshaper : public Behaviour {
    ASH_COMPONENT(Reshaper)
public:
    CallLog* log = nullptr;
    std::string who;
    // Called from within the second Update, so it changes the behaviour list while the engine is
    // going through it. It may be left empty.
    std::function<void(Reshaper&)> atSecondFrame;
    int frames = 0;

private:
    void Update() override {
        // log is used without a null check, so a behaviour added during a test must be given one
        // before its first Update.
        log->Add(who, "Update");
        if (++frames == 2 && atSecondFrame) atSecondFrame(*this);
    }
};

class EarlyReshaper : public Reshaper {
    ASH_COMPONENT(EarlyReshaper)
    int ExecutionOrder() const override { return -100; }
};

TEST(EngineCalls, AListReshapedDuringAPassGivesEveryBehaviourOneCall) {
    // reshape gets the running behaviour, the engine and the three original behaviours;
    // secondFrame is the full log expected from the frame in which the change is made.
    struct Case {
        const char* name;
        std::function<void(Reshaper&, Engine&, std::vector<Reshaper*>&)> reshape;
        std::vector<std::string> secondFrame;
    };
    // In each case the change is made by B, the middle one, during its own Update. What is added
    // must wait for the next frame, and what is destroyed before its turn gets no call.
    const std::vector<Case> cases = {
        {"an earlier behaviour added",
         [](Reshaper&, Engine& e, std::vector<Reshaper*>&) {
             // X sorts ahead of the place the pass has reached. Its insertion moves B and C back,
             // and B must not be called a second time because of that.
             auto* x = e.scene().CreateObject("X")->AddComponent<EarlyReshaper>();
             x->who = "X";
         },
         {"A:Update", "B:Update", "C:Update"}},
        {"a later behaviour added",
         [](Reshaper&, Engine& e, std::vector<Reshaper*>&) { e.scene().CreateObject("Y")->AddComponent<Reshaper>()->who = "Y"; },
         {"A:Update", "B:Update", "C:Update"}},
        {"an earlier one destroyed at once",
         [](Reshaper& self, Engine& e, std::vector<Reshaper*>& all) {
             // A has had its call already. Its removal moves the later entries forward, and C must
             // not be skipped for it.
             e.scene().DestroyImmediate(all[0]->gameObject());
         },
         {"A:Update", "B:Update", "C:Update"}},
        {"the next one destroyed at once",
         [](Reshaper&, Engine& e, std::vector<Reshaper*>& all) { e.scene().DestroyImmediate(all[2]->gameObject()); },
         {"A:Update", "B:Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        Engine e;
        std::vector<Reshaper*> all;
        for (const char* who : {"A", "B", "C"}) {
            auto* r = e.scene().CreateObject(who)->AddComponent<Reshaper>();
            r->log = &log;
            r->who = who;
            all.push_back(r);
        }
        // B alone gets the action. The lambda holds references to the engine, the log and the
        // list, which is fine because every step is taken inside this loop body.
        all[1]->atSecondFrame = [&](Reshaper& self) {
            c.reshape(self, e, all);
            // what was added logs with the rest
            for (Behaviour* b : e.scene().behaviours())
                if (auto* r = dynamic_cast<Reshaper*>(b); r && !r->log) r->log = &log;
        };
        e.Step();
        // Drops the entries of the first frame, so that the comparison sees the second frame
        // alone.
        log.calls.clear();
        e.Step();
        EXPECT_EQ(log.calls, c.secondFrame);
        log.calls.clear();
        e.Step();  // what was added has its first frame now, in frame order
        // The expected third frame is built from the scene's own list as the case left it. With A
        // destroyed, for instance, it is B and then C, one call each.
        std::vector<std::string> third;
        for (Behaviour* b : e.scene().behaviours())
            if (auto* r = dynamic_cast<Reshaper*>(b)) third.push_back(r->who + ":Update");
        EXPECT_EQ(log.calls, third);
    }
}

}  // namespace
}  // namespace ash
