// Opening a container: the move order for its survivors, the shared opening timer (one
// count per worker, skill-shortened), the progress panel, the survivors' work, blinking,
// and what happens once it has opened.
#include "tests/taps/TapsTestSupport.h"

namespace ash::test {
namespace {

// managerParams may be null, so it is tested before its action is read; each survivor then adds 0
// or 1.
int MovingSurvivors(const TapWorld& w) {
    int n = 0;
    for (HumanCollector* h : w.survivors)
        n += h->managerParams && h->managerParams->collectorActionType == CollectorActionType::move;
    return n;
}

// The parameter is text read as a number and cut to a whole one, so "2.7" sends 2; a missing value
// or "0" still sends 1. Four survivors stand ready in each row, so the parameter sets the number
// sent, not a shortage.
TEST(OpeningTask, HackCollectorsCountSendsThatManySurvivors) {
    struct Case {
        const char* value;  ///< nullptr: no such parameter
        int sent;
    };
    for (const Case& c : std::vector<Case>{{nullptr, 1}, {"0", 1}, {"1", 1}, {"2.7", 2}, {"3", 3}}) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        TapWorld w;
        TestContainer* heap = w.Container("Heap", {0, 0, 0});
        SetTag(heap->SOData->additionalParamsList, "HackCollectorsCount", c.value);
        if (!c.value) ExpectLogged("the ResourceProducerSO \"HeapSO\" has no \"HackCollectorsCount\" tag");
        for (int i = 0; i < 4; ++i) w.Survivor("Survivor" + std::to_string(i), {-4.0f + 2 * i, 0, -8});
        w.Finish();
        heap->CreateOpenContainerTask();
        EXPECT_EQ(MovingSurvivors(w), c.sent);
        ASSERT_NE(w.survivors[0]->managerParams, nullptr);
        const auto& task = w.survivors[0]->managerParams->collectResourceTask;
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->needCollectorsCount, c.sent);
        EXPECT_FLOAT_EQ(task->priority, 2);
        EXPECT_EQ(task->target.get(), heap->openPoint.get());
        EXPECT_EQ(task->SOData, heap->GetSOData());
        EXPECT_TRUE(w.scheduler->uncomplectedTasksList.empty());
    }
}

// One survivor for two places: the survivor sets off at once, and the order stays in
// uncomplectedTasksList, still at priority 2, because its second place is open.
TEST(OpeningTask, WithTooFewSurvivorsTheOrderWaitsForMore) {
    TapWorld w;
    TestContainer* heap = w.Container("Heap", {0, 0, 0});
    SetTag(heap->SOData->additionalParamsList, "HackCollectorsCount", "2");
    w.Survivor("Survivor", {0, 0, -8});
    w.Finish();
    heap->CreateOpenContainerTask();
    EXPECT_EQ(MovingSurvivors(w), 1);
    ASSERT_EQ(w.scheduler->uncomplectedTasksList.size(), 1u);
    EXPECT_FLOAT_EQ(w.scheduler->uncomplectedTasksList[0]->priority, 2);
}

/// A heap that opens in 2 s (100 physics steps) and two survivors standing at it.
struct OpeningTown : TapWorld {
    TestContainer* heap = nullptr;
    HumanCollector* a = nullptr;
    HumanCollector* b = nullptr;
    OpeningTown() {
        heap = Container("Heap", {0, 0, 0});
        a = Survivor("A", {-1, 0, -1.5f});
        b = Survivor("B", {1, 0, -1.5f});
        Finish();
        // Set by hand, since these tests skip the tap and the move order and begin with the
        // survivor's arrival.
        heap->isInHackProcess = true;
    }
    /// Physics steps from now until the heap opens (-1 within 10 s).
    long long StepsToOpen() {
        const long long start = engine->physicsStepCount();
        if (!RunUntil([this] { return heap->isHacked; }, 10)) return -1;
        // The step recorded by the heap is used rather than the count after RunUntil, so the
        // result does not depend on when the loop notices the opening.
        return heap->openedStep - start;
    }
};

// Arrived acts at once on the timer, the busy flag, the blinking and the sound: 2 s become a
// counter of 100 steps of 0.02 s. The progress panel and the animation are looked for one frame
// later.
TEST(StartOpenContainer, TheFirstWorkerStartsTimerPanelAnimationAndSound) {
    OpeningTown w;
    w.handler->CreateHackIcon(w.heap);  // blinking, as after Open
    w.heap->Arrived(w.a);
    const Timer& t = w.heap->unlockTimer;
    EXPECT_TRUE(t.isTimerActive);
    EXPECT_FLOAT_EQ(t.duration, 2);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.timerCounter, 100);
    EXPECT_TRUE(w.a->isBusy);
    EXPECT_TRUE(w.handler->outlinablesToBlinkList.empty());
    ASSERT_EQ(w.sound->loops.size(), 1u);
    EXPECT_EQ(w.sound->loops[0], std::make_pair(SoundType::openingHeap, true));
    w.Frames(1);
    EXPECT_EQ(w.ObjectCount("FillerPanel(Clone)"), 1);
    EXPECT_EQ(w.a->collectAnimationType, CollectAnimationType::CrowbarWorking);
    EXPECT_EQ(w.a->GetComponent<Animator>()->TriggerCount("CrowbarWorking"), 1);
}

// Joining raises the worker count and leaves the remaining steps as they are; a restart would
// throw away the work already done.
TEST(StartOpenContainer, ASecondWorkerJoinsTheRunningTimer) {
    OpeningTown w;
    w.heap->Arrived(w.a);
    w.Frames(10);
    const int before = w.heap->unlockTimer.timerCounter;
    w.heap->Arrived(w.b);
    const Timer& t = w.heap->unlockTimer;
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.timerCounter, before);  // not restarted
    EXPECT_TRUE(w.b->isBusy);
    w.Frames(1);
    EXPECT_EQ(w.ObjectCount("FillerPanel(Clone)"), 1);  // no second progress panel
    EXPECT_EQ(w.sound->loops.size(), 2u);              // each worker has its loop
}

// The counter holds 100 and each step takes off one per worker: 100 steps for one, 100 ÷ 2 = 50
// for two. Each run needs a new town, because an opened heap takes no more workers.
TEST(StartOpenContainer, TwoWorkersHalveTheOpening) {
    long long one = 0, two = 0;
    {
        OpeningTown w;
        w.heap->Arrived(w.a);
        one = w.StepsToOpen();
    }
    {
        OpeningTown w;
        w.heap->Arrived(w.a);
        w.heap->Arrived(w.b);
        two = w.StepsToOpen();
    }
    EXPECT_EQ(one, 100);
    EXPECT_EQ(two, 50);
}

TEST(StartOpenContainer, TheCrowbarSkillShortensTheOpening) {
    OpeningTown w;
    // Set before Arrived, because the duration is fixed when the timer starts. At 0.02 s a step,
    // 1.6 s make 80 steps.
    w.human->collectorCraftData->crowbarWorkingLevel = 1;  // 2 − 2 ÷ 5 × 1 = 1.6 s
    w.heap->Arrived(w.a);
    EXPECT_FLOAT_EQ(w.heap->unlockTimer.duration, 1.6f);
    EXPECT_EQ(w.StepsToOpen(), 80);
}

TEST(StartOpenContainer, AnOpenedContainerTakesNoWorkers) {
    OpeningTown w;
    // isHacked overrides isInHackProcess, which OpeningTown leaves on: no timer, no busy survivor
    // and no sound loop.
    w.heap->isHacked = true;
    w.heap->Arrived(w.a);
    EXPECT_FALSE(w.heap->unlockTimer.isTimerActive);
    EXPECT_FALSE(w.a->isBusy);
    EXPECT_TRUE(w.sound->loops.empty());
}

TEST(StartOpenContainer, WithoutOpenPointThePanelStandsAtTheContainer) {
    OpeningTown w;
    w.heap->openPoint.reset();
    w.heap->Arrived(w.a);
    EXPECT_TRUE(w.heap->unlockTimer.isTimerActive);
    w.Frames(1);
    EXPECT_EQ(w.ObjectCount("FillerPanel(Clone)"), 1);
}

TEST(OnContainerOpened, SoundEventDelayedSaveAndOutline) {
    OpeningTown w;
    std::vector<ILootContainer*> raised;
    struct Listener : Object {
        std::vector<ILootContainer*>* out;
        void On(ILootContainer* c) { out->push_back(c); }
    } listener;
    listener.out = &raised;
    w.handler->OnContainerOpenedAction.Subscribe(&listener, &Listener::On);
    w.heap->Arrived(w.a);
    // StepsToOpen gives -1 if the heap stays shut; the checks below would mean nothing then, so
    // the test stops here.
    ASSERT_GE(w.StepsToOpen(), 0);
    EXPECT_EQ(w.SoundCount(SoundType::openHeapFinished), 1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], static_cast<ILootContainer*>(w.heap));
    // Opening does not save at once but leaves a timed call, still pending here and gone after
    // another 3.1 s. The predicate that stays false just lets that time pass.
    EXPECT_TRUE(w.engine->HasTimedCall(*w.handler, "SaveDataDelayed"));
    w.RunUntil([] { return false; }, 3.1);
    EXPECT_FALSE(w.engine->HasTimedCall(*w.handler, "SaveDataDelayed"));
    // the redraw of an opened container switches its outline off
    w.handler->RedrawOutlines();
    EXPECT_FALSE(OutlineOf(w.heap)->IsEffectOn());
}

// With 0 or 1 entries the list has no opened sound, and the lookup must notice that instead of
// reading past the end.
TEST(OnContainerOpened, SoundListsWithoutAnOpenedSoundStaySilent) {
    for (size_t n : {0u, 1u}) {
        OpeningTown w;
        w.heap->soundTypes.resize(n);
        w.handler->OnContainerOpened(w.heap);
        EXPECT_TRUE(w.sound->shots.empty()) << n << " sounds";
    }
}

// A need for dynamite brings an explosion for a house but not for a producer. The two that must
// stay quiet go first, so a count of 0 and then exactly 1 pins the explosion on the bunker.
TEST(OnContainerOpened, DynamiteOpeningsExplodeForFiveSeconds) {
    TapWorld w;
    GameObject* boom = w.engine->scene().CreateTemplateObject("Explosion");
    w.engine->scene().AddTemplate("Explosion", boom);
    w.handler->explosionPrefab = boom;
    TestContainer* withDynamite = w.House("Bunker", {0, 0, 0}, {Need(ResourceType::dynamite, 1)});
    TestContainer* plain = w.House("Shed", {5, 0, 0}, {Need(ResourceType::buildingMaterial, 1)});
    TestContainer* producer = w.Container("Heap", {-5, 0, 0}, Need(ResourceType::dynamite, 1));
    w.Finish();
    w.handler->OnContainerOpened(plain);
    w.handler->OnContainerOpened(producer);  // a producer's needs are tools, not its opening
    w.Frames(1);
    EXPECT_EQ(w.ObjectCount("Explosion(Clone)"), 0);
    w.handler->OnContainerOpened(withDynamite);
    w.Frames(1);
    ASSERT_EQ(w.ObjectCount("Explosion(Clone)"), 1);
    for (const auto& o : w.engine->scene().objects())
        if (o->name() == "Explosion(Clone)") {
            const Vector3 p = o->transform()->position();
            EXPECT_NEAR(p.z, -1.5f, 1e-4);  // at the open point
        }
    // 4.8 s is just short of the five seconds, and 0.3 s more takes the explosion past them, to
    // 5.1 s plus the frame already run.
    w.RunUntil([] { return false; }, 4.8);
    EXPECT_EQ(w.ObjectCount("Explosion(Clone)"), 1);
    w.RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(w.ObjectCount("Explosion(Clone)"), 0);
}

// dir 0 fades out and dir 1 fades in. Frame 17 starts at 0.8667^16 ≈ 0.101, not yet below 0.1;
// frame 18 starts at about 0.088 and turns. The turning frame still applies the fade-out factor,
// so the expected product holds for it as well.
TEST(Blinking, FadesOutTurnsBelowPointOneAndFadesBackIn) {
    TapWorld w;
    TestContainer* heap = w.Container("Heap", {0, 0, 0});
    w.Finish();
    Outlinable* o = OutlineOf(heap);
    ASSERT_FLOAT_EQ(o->color().a, 1);
    w.handler->CreateHackIcon(heap);
    ASSERT_EQ(w.handler->outlinablesToBlinkList.size(), 1u);
    const float factor = 1.0f - static_cast<float>(w.engine->settings().frameTime) * 4.0f;
    int frame = 0;
    // fading out: each frame moves a quarter-second's worth towards alpha 0; the turn
    // comes in the frame whose starting alpha is below 0.1
    while (w.handler->outlinablesToBlinkList[0].dir == 0) {
        const float start = o->color().a;
        w.Frames(1);
        ++frame;
        // Ends the test if the direction does not turn, which would otherwise loop forever.
        ASSERT_LT(frame, 100);
        EXPECT_NEAR(o->color().a, start * factor, 1e-5);
        if (w.handler->outlinablesToBlinkList[0].dir == 1) {
            EXPECT_LT(start, 0.1f);
        } else {
            EXPECT_GE(start, 0.1f);
        }
    }
    EXPECT_EQ(frame, 18);  // 0.8667^17 ≈ 0.088 is the first start below 0.1
    const float low = o->color().a;
    w.Frames(1);
    EXPECT_GT(o->color().a, low);
    EXPECT_EQ(w.handler->outlinablesToBlinkList[0].dir, 1);
    // and back: the turn comes once the starting alpha is above 0.9
    ASSERT_TRUE(w.RunUntil([&] { return w.handler->outlinablesToBlinkList[0].dir == 0; }, 5));
    // The turning frame begins above 0.9 and still moves towards 1, so the alpha after it is above
    // 0.9 too.
    EXPECT_GT(o->color().a, 0.9f);
    const Color c = o->color();
    EXPECT_FLOAT_EQ(c.r, 1);  // only the alpha blinks
    EXPECT_FLOAT_EQ(c.g, 1);
}

TEST(Blinking, ADestroyedOutlineLeavesTheList) {
    TapWorld w;
    TestContainer* heap = w.Container("Heap", {0, 0, 0});
    w.Finish();
    w.handler->CreateHackIcon(heap);
    w.engine->scene().Destroy(heap->gameObject());
    // The list must drop an entry whose outline is gone, or later blinking would touch a destroyed
    // object.
    w.Frames(2);
    EXPECT_TRUE(w.handler->outlinablesToBlinkList.empty());
}

}  // namespace
}  // namespace ash::test
