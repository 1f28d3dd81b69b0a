// Survivors running the loop: choosing producers, walking speeds, craft times, workers,
// going idle, never fetching from the storage being filled, a whole fetch-unload-craft
// cycle, tools, missing producers.

#include <gtest/gtest.h>

#include "SurvivorTestSupport.h"

namespace ash {
namespace {

using namespace test;

// Distances from the worker at the origin are 5 m to NearFive, 9 m to FarFive and about 17 m to
// Seven, so distance and priority pull opposite ways. Seven may win only through its priority, and
// once another survivor holds it the two fives tie on priority and distance decides. FarFive must
// give nothing in any case.
TEST(ProducerChoiceTest, HighestFreePriorityThenNearest) {
    struct Case {
        const char* name;
        bool sevenReserved;
        int nearFiveLayer;
        const char* expected;
    };
    // The third case also reserves Seven, so that NearFive is chosen there and its layer alone
    // differs from the first case.
    for (const Case k : {Case{"seven reserved: the nearer five", true, 0, "NearFive"},
                         Case{"seven free: priority beats distance", false, 0, "Seven"},
                         Case{"layer 6 is claimed", true, 6, "NearFive"}}) {
        SCOPED_TRACE(k.name);
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
        HumanCollector* other = w.Survivor("Other", {-20, 0, 20});
        other->isEnable = false;  // holds its claim, takes no jobs
        w.Storage("FoodStore", ResourceType::foodStorage, {ResourceType::food}, {-6, 0, 0});
        auto* farFive = w.Producer("FarFive", {9, 0, 0}, ResourceType::food, 50, 5);
        auto* nearFive =
            w.Producer("NearFive", {0, 0, 5}, ResourceType::food, 50, 5, CollectAnimationType::Chop, 1, 0.5f, 1.0f, k.nearFiveLayer);
        auto* seven = w.Producer("Seven", {12, 0, 12}, ResourceType::food, 50, 7);
        w.Finish();
        // The claim is set once the world is live but before the worker is given a producer, so
        // the choice below already has to respect it.
        if (k.sevenReserved) seven->reservedCollector = Ref<AbstractResourceCollector>(other);

        // idle, the survivor asks for work and is sent to fill the food storage
        w.RunUntil([&] { return s->resourceProducer.get() != nullptr; }, 5.0);
        // A fatal check, because the next line dereferences the producer and RunUntil also returns
        // when its time runs out.
        ASSERT_TRUE(s->resourceProducer);
        EXPECT_EQ(s->resourceProducer->gameObject()->name(), k.expected);
        // Being assigned a producer does not prove that work was done there. Six more seconds
        // cover the walk and at least one take, which the amounts below confirm.
        w.Run(6.0);
        // Looks the type up with find rather than operator[], so a producer that gave nothing
        // reads as 0 without an entry being added to its map.
        auto given = [](AbstractResourceProducer* p) {
            auto it = p->resourceGiven.find(ResourceType::food);
            return it == p->resourceGiven.end() ? 0.0f : it->second;
        };
        AbstractResourceProducer* chosen = std::string(k.expected) == "Seven" ? seven : nearFive;
        EXPECT_GT(given(chosen), 0.0f);
        EXPECT_EQ(given(farFive), 0.0f);
        // A claim is expected only on a layer 6 producer. On layer 0 the worker uses NearFive
        // without being recorded as its holder, so others could still choose it.
        if (k.nearFiveLayer == 6)
            EXPECT_EQ(nearFive->reservedCollector.get(), s);
        else
            EXPECT_NE(nearFive->reservedCollector.get(), s);
    }
}

TEST(SpeedTest, MovementSkillAndGlobalFactorSetAgentAndClipSpeeds) {
    // The expected values fit 3.5 + 2 × multiplier for the agent, giving 5.5 and 7.5, and 3 ×
    // multiplier for the clip, giving 3 and 6. The global factor therefore scales the skill bonus
    // of the agent, not its whole speed, while it scales the clip speed in full.
    struct Case {
        float multiplier;
        float agentSpeed;
        float animSpeed;
    };
    for (const Case k : {Case{1, 5.5f, 3}, Case{2, 7.5f, 6}}) {
        SCOPED_TRACE(k.multiplier);
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Walker", {0, 0, 0});
        GameObject* target = w.Object("Target", {0, 0, 16});
        w.Finish();
        // Skills live on the survivor item and not on the survivor, so this is set on w.human. The
        // bonus comes from the "levelCount" of 5 and "maxMovementSpeed" of 2 that the world gives
        // that item.
        w.human->collectorCraftData->movementLevel = 5;  // top level of 5: +2 m/s
        w.main->speedMultiplayer = k.multiplier;
        int arrivals = 0;
        auto task = std::make_shared<CollectResourceTask>();
        task->collectorActionType = CollectorActionType::move;
        task->needCollectorsCount = 1;
        task->target = target->transform();
        task->OnReachedDestination = [&](AbstractResourceCollector*) { ++arrivals; };
        w.scheduler->CreateMoveTask(task);
        // Long enough for the order to be taken and the speeds set, yet far short of the two
        // seconds or more the walk needs, so the values are read while the survivor is moving.
        w.Run(0.3);
        EXPECT_FLOAT_EQ(s->agent->speed, k.agentSpeed);
        EXPECT_FLOAT_EQ(s->animator->speed, k.animSpeed);
        EXPECT_EQ(s->collectAnimationType, CollectAnimationType::Movement);
        // RunUntil reports only its own time, so the 0.3 s already run is added back. On a timeout
        // it returns normally, and the arrival count below is what catches that.
        const double walked = w.RunUntil([&] { return arrivals > 0; }, 10.0) + 0.3;
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(s->collectorActionType, CollectorActionType::moveFinished);
        // The order stops 1 m short of the target; the other 0.7 m is tolerance.
        EXPECT_LT(FlatDistance(s->transform()->position(), target->transform()->position()), 1.7f);
        // 15 m (the order's stopping distance is 1) at the agent's top speed, plus the start
        const double atTopSpeed = 15.0 / k.agentSpeed;
        // At 5.5 m/s the walk must take between 2.73 and 4.23 s, at 7.5 m/s between 2 and 3.5 s.
        // The lower bound catches an agent that moves faster than its set speed, the upper one a
        // late start or a detour.
        EXPECT_GT(walked, atTopSpeed);
        EXPECT_LT(walked, atTopSpeed + 1.5);
    }
}

/// Times the assembling of an item whose requirements are all in (a craft order).
struct CraftRun {
    // Engine time starts from zero, so -1 marks an event that has not fired.
    double started = -1, completed = -1;
};

// The expected times fit 10 × (1 − level / 5), held at zero: level 0 gives 10 s, level 2 gives 6
// s, and level 7, above the level count of 5, gives 0 s instead of −4. The item has no required
// resources, so only the assembling is timed.
TEST(CraftTimeTest, CraftSkillShortensTheAssembling) {
    struct Case {
        int craftLevel;
        double seconds;
    };
    for (const Case k : {Case{0, 10}, Case{2, 6}, Case{7, 0}}) {
        SCOPED_TRACE(k.craftLevel);
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Builder", {0, 0, 0});
        auto* item = w.Item("Workbench", ResourceType::workbench, 0, {6, 0, 0});
        item->SOData->craftParams.craftTime = 10;
        w.Finish();
        w.human->collectorCraftData->craftLevel = k.craftLevel;
        // Checks the formula on its own first, so a wrong number can be told apart from a wrong
        // timer in the run below.
        EXPECT_FLOAT_EQ(s->GetCraftTime(10), static_cast<float>(k.seconds));
        CraftRun run;
        item->OnAssemblingStart.Subscribe(SubscriberKey::Tag(&run), [&] { run.started = w.engine->time(); });
        // The tag is the address of the second member, which differs from &run, so the two
        // subscriptions have separate keys.
        item->OnAssemblingComplete.Subscribe(SubscriberKey::Tag(&run.completed),
                                             [&] { run.completed = w.engine->time(); });
        w.Order(item);
        w.RunUntil([&] { return item->level == 1; }, 30.0);
        ASSERT_EQ(item->level, 1);
        // The tolerance of 0.05 s is a little more than one frame of 1/30 s, since both events can
        // only be seen on frame boundaries.
        EXPECT_NEAR(run.completed - run.started, k.seconds, 0.05);
        // the survivor stood at the item, worked, and was let go at the end
        EXPECT_FALSE(s->animator->GetBool("Crafting"));
        // The survivor must have removed its own handler from the item, or a later assembling of
        // the same item would call it again.
        EXPECT_FALSE(item->OnAssemblingComplete.Contains(s, &HumanCollector::OnAssemblingComplete));
        EXPECT_LT(FlatDistance(s->transform()->position(), item->transform()->position()), 2.2f);
    }
}

// The same 9 s item is built by one survivor and then by three in a fresh world, so the times
// should be 9 / 1 = 9 s and 9 / 3 = 3 s.
TEST(CraftTimeTest, ThreeWorkersAssembleThreeTimesAsFast) {
    std::vector<double> durations;
    for (int workers : {1, 3}) {
        SurvivorWorld w;
        // Survivors stand 3 m apart, at x = −3, 0 and 3, so they do not start inside each other.
        for (int i = 0; i < workers; ++i) w.Survivor("Builder" + std::to_string(i), {-3.0f + 3.0f * i, 0, 0});
        auto* item = w.Item("Garage", ResourceType::garage, 0, {0, 0, 8}, 2.0f);
        item->SOData->craftParams.craftTime = 9;
        // The item asks for as many collectors as there are survivors; the default of 1 set by
        // Item would not call for the other two.
        item->SOData->collectorsCount = workers;
        w.Finish();
        CraftRun run;
        item->OnAssemblingStart.Subscribe(SubscriberKey::Tag(&run), [&] { run.started = w.engine->time(); });
        item->OnAssemblingComplete.Subscribe(SubscriberKey::Tag(&run.completed),
                                             [&] { run.completed = w.engine->time(); });
        w.Order(item);
        w.RunUntil([&] { return item->level == 1; }, 30.0);
        // A fatal check, so the two indexed reads after the loop are reached only when both
        // durations were stored.
        ASSERT_EQ(item->level, 1) << workers;
        durations.push_back(run.completed - run.started);
        for (HumanCollector* s : w.survivors) EXPECT_FALSE(s->isBusy && s->collectorActionType == CollectorActionType::craft);
    }
    EXPECT_NEAR(durations[0], 9.0, 0.05);
    EXPECT_NEAR(durations[1], 3.0, 0.05);
}

TEST(IdleTest, OnlySurvivorsAwayFromTheLobbyWalkThere) {
    struct Case {
        float away;
        bool walks;
    };
    for (const Case k : {Case{1.4f, false}, Case{6.0f, true}}) {
        SCOPED_TRACE(k.away);
        SurvivorWorld w;
        const Vector3 lobby = w.lobby->transform()->position();
        HumanCollector* s = w.Survivor("Idler", lobby + Vector3(k.away, 0, 0));
        w.Finish();
        // Used as a marker: a survivor left alone keeps collectFinished, while one sent to the
        // lobby ends with none. That shows whether the idle handling touched it, even if it barely
        // moved.
        s->collectorActionType = CollectorActionType::collectFinished;
        const Vector3 start = s->transform()->position();
        w.Run(3.0);  // about three idle reports; nothing to do anywhere
        const float moved = FlatDistance(s->transform()->position(), start);
        if (k.walks) {
            EXPECT_EQ(s->agentTarget.get(), w.lobby->transform());
            EXPECT_EQ(s->collectorActionType, CollectorActionType::none);
            EXPECT_GT(moved, 1.0f);
            EXPECT_LT(FlatDistance(s->transform()->position(), lobby), 3.0f);
        } else {
            EXPECT_FALSE(s->agentTarget);
            EXPECT_EQ(s->collectorActionType, CollectorActionType::collectFinished);  // untouched
            EXPECT_LT(moved, 0.01f);
        }
        EXPECT_FALSE(s->isBusy);
    }
}

TEST(IdleTest, AnIdleSurvivorReportsAboutOnceASecond) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Idler", {0, 0, 0});
    w.Finish();
    // The interval is a whole number from 40 to 59, compared with idleCounter, so it is a count of
    // ticks and not a time in seconds.
    EXPECT_GE(s->idleReportInterval, 40.0f);
    EXPECT_LT(s->idleReportInterval, 60.0f);
    EXPECT_EQ(s->idleReportInterval, std::floor(s->idleReportInterval));
    // a busy survivor never counts
    s->isBusy = true;
    // Two seconds is longer than one report interval, so a counter still at zero means that it did
    // not run, not that it was caught just after a reset.
    w.Run(2.0);
    EXPECT_EQ(s->idleCounter, 0);
    s->isBusy = false;
    w.Run(0.5);
    EXPECT_GT(s->idleCounter, 0);
    EXPECT_LE(static_cast<float>(s->idleCounter), s->idleReportInterval);
}

// The storage's own dispenser is 2 m away and the field 14 m, both with priority 1. By distance
// alone the dispenser would win and the survivor would carry food from the storage back into it,
// so only excluding that source sends it to the field.
TEST(StorageFillingTest, NeverFetchesFromTheStorageBeingFilled) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Filler", {0, 0, 0});
    StuffStorage* food = w.Storage("FoodStore", ResourceType::foodStorage, {ResourceType::food}, {2, 0, 0}, 100);
    auto* field = w.Producer("Field", {0, 0, 14}, ResourceType::food, 100, 1, CollectAnimationType::PickUp);
    w.Finish();
    food->ReceiveResource(ResourceType::food, 10, true);  // the storage's dispenser could give food
    auto* dispenser = food->gameObject()->GetComponent<StorageResourceProducer>();
    // Guards the premise: if the dispenser had nothing to give, the test would pass without
    // proving anything.
    ASSERT_TRUE(dispenser->CanProduce(ResourceType::food));
    // Stops on the first frame the stock rises above the initial 10, so exactly one unload is
    // seen: 10 + 5 = 15.
    w.RunUntil([&] { return food->GetAlreadyCollectedResource(ResourceType::food) > 10.0f; }, 30.0);
    EXPECT_FLOAT_EQ(food->GetAlreadyCollectedResource(ResourceType::food), 15.0f);  // one backpack of 5
    EXPECT_EQ(dispenser->resourceGiven[ResourceType::food], 0.0f);
    EXPECT_FLOAT_EQ(field->resourceGiven[ResourceType::food], 5.0f);
    // the unload released the first booking; the next backpack, sent at once, booked again
    EXPECT_FLOAT_EQ(food->GetInProcessCollectingResourceCount(ResourceType::food), 5.0f);
    ASSERT_TRUE(s->requiredItemCount);
    EXPECT_FLOAT_EQ(s->requiredItemCount->count, 5.0f);
}

// Follows one order through its stages, stopping the world at each to check the state: chopping at
// the heap, the unload at the item, then the assembling.
TEST(CycleTest, FetchUnloadAndCraftOneItem) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
    auto* heap = w.Producer("Heap", {8, 0, 0}, ResourceType::buildingMaterial, 50, 1, CollectAnimationType::Chop);
    auto* item = w.Item("Workbench", ResourceType::workbench, 0, {0, 0, 8});
    // Three units fit in one backpack of 5, so a single trip and a single unload are expected.
    item->SOData->itemsList.push_back(Need(ResourceType::buildingMaterial, 3));
    item->SOData->craftParams.craftTime = 2;
    w.Finish();
    auto* sound = w.Object("Sounds", {0, 0, 0})->AddComponent<SoundLog>();
    s->soundMusic = Ref<ISoundMusic>(sound);

    w.Order(item);
    // at the heap: the chop clip's event takes one unit per round and shows it in the backpack
    w.RunUntil([&] { return s->backpackCollectedCount >= 2.0f; }, 20.0);
    EXPECT_EQ(s->resourceProducer.get(), heap);
    EXPECT_EQ(s->collectAnimationType, CollectAnimationType::Chop);
    EXPECT_FLOAT_EQ(s->animator->speed, 1.4f);  // work clips run at (2 / 5 × 1 + 1) × 1
    // Counts the backpack's active models; activeSelf adds 1 or 0 for each.
    auto shown = [&] {
        int n = 0;
        for (Transform* m : s->backpack->children()) n += m->gameObject()->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(s->backpack->Find("Food_1")->gameObject()->activeSelf());
    EXPECT_GE(s->animator->EventCount("ShowWoodChopVFX"), 2);
    EXPECT_GE(s->woodChopPS->emittedCount(), 30);

    w.RunUntil([&] { return item->GetAlreadyCollectedResource(ResourceType::buildingMaterial) > 0.0f; }, 20.0);
    // The wait ends at the first delivery, so a full 3 here means the load arrived in one piece
    // and not unit by unit.
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(ResourceType::buildingMaterial), 3.0f);
    EXPECT_EQ(item->improvedWith, std::vector<ResourceType>{ResourceType::buildingMaterial});
    EXPECT_EQ(shown(), 0);
    EXPECT_FLOAT_EQ(s->backpackCollectedCount, 0.0f);
    EXPECT_EQ(sound->Count(SoundType::unloadBackpack), 1);
    EXPECT_EQ(sound->Count(SoundType::none), 3);  // no tool in hand: the chop event plays nothing

    w.RunUntil([&] { return item->level == 1; }, 10.0);
    EXPECT_EQ(item->level, 1);
    EXPECT_FALSE(item->isInImproveProgress);
    // The crafting loop must be started once and stopped once, in that order; a missing stop would
    // leave the sound playing after the item is built.
    ASSERT_EQ(sound->loops.size(), 2u);
    EXPECT_EQ(sound->loops[0], std::make_pair(SoundType::craftingBuildings, true));
    EXPECT_EQ(sound->loops[1], std::make_pair(SoundType::craftingBuildings, false));
    EXPECT_FLOAT_EQ(heap->resourceGiven[ResourceType::buildingMaterial], 3.0f);
}

// The tree's own portion is 10, but a take with the axe yields 4, so the amounts show which of the
// two numbers was used.
TEST(ToolTest, TheProducersToolIsShownAndTakesItsYield) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Lumberjack", {0, 0, 0});
    auto* axe = w.Item<SurvToolItem>("Axe", ResourceType::axe, 2, {20, 0, -20});
    axe->SOData->takeResourceCount = 2;  // 2 × level 2 = 4 per take
    StuffStorage* tools = w.Storage("ToolStore", ResourceType::buildingInstruments, {ResourceType::axe}, {20, 0, -15});
    auto* tree = w.Producer("Tree", {6, 0, 0}, ResourceType::buildingMaterial, 50, 1, CollectAnimationType::Chop, 10);
    tree->SOData->itemsList[0].needResource = std::make_shared<NeedResource>(Need(ResourceType::axe, 1));
    // The tree asks for an axe of level 1 and the one built is level 2, so a tool above the
    // required level must be accepted.
    tree->SOData->itemsList[0].needResource->needResourceLevel = 1;
    auto* item = w.Item("Shed", ResourceType::garage, 0, {0, 0, 6});
    item->SOData->itemsList.push_back(Need(ResourceType::buildingMaterial, 5));
    w.Finish();
    tools->ReceiveResource(ResourceType::axe, 1, true);  // the built axe is in store
    auto* sound = w.Object("Sounds", {0, 0, 0})->AddComponent<SoundLog>();
    s->soundMusic = Ref<ISoundMusic>(sound);
    w.Order(item);
    w.RunUntil([&] { return s->backpackCollectedCount > 0.0f; }, 20.0);
    EXPECT_EQ(s->tool.get(), axe);
    // Exactly the child named "axe" may be active; the other tool models, "none" among them, must
    // be hidden.
    for (Transform* t : s->toolsFolder->children())
        EXPECT_EQ(t->gameObject()->activeSelf(), t->gameObject()->name() == "axe") << t->gameObject()->name();
    // The wait ends with the first take, so this is the yield of one blow.
    EXPECT_FLOAT_EQ(s->backpackCollectedCount, 4.0f);
    EXPECT_GE(sound->Count(SoundType::chopWood), 1);
    w.RunUntil([&] { return item->GetAlreadyCollectedResource(ResourceType::buildingMaterial) > 0.0f; }, 20.0);
    // The second take is cut to what is still needed: 5 − 4 = 1, not another 4.
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(ResourceType::buildingMaterial), 5.0f);  // 4, then the last 1
}

// A survivor that finds no source keeps its order and searches again, so work resumes without a
// new order once a source exists.
TEST(MissingProducerTest, AnOrderWithoutSourceLogsAndRetriesEveryThreeSeconds) {
    ExpectLogged("Resource Not Founded: parts, CraftItem: generator");
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Seeker", {0, 0, 0});
    auto* item = w.Item("Radio", ResourceType::generator, 0, {0, 0, 6});
    item->SOData->itemsList.push_back(Need(ResourceType::parts, 2));
    w.Finish();
    w.Order(item);
    w.Run(7.0);
    // A fourth try would come at 9.2 s, after the 7 s run here, so exactly three messages are
    // expected.
    EXPECT_EQ(w.LogCount("Resource Not Founded: parts, CraftItem: generator"), 3);  // at 0.2, 3.2 and 6.2 s
    EXPECT_TRUE(s->isBusy);
    EXPECT_FALSE(s->resourceProducer);
    // a source appears: the next retry finds it
    auto* crate = w.Producer("Crate", {5, 0, 0}, ResourceType::parts, 10, 1, CollectAnimationType::PickUp);
    // The total is now about 10 s, which takes in the retry at 9.2 s.
    w.Run(3.0);
    EXPECT_EQ(s->resourceProducer.get(), crate);
}

// Fuel capacity is the canister's takeResourceCount of 5 times its level: 5 at level 1, 15 at
// level 3. The 50 listed for fuel in the survivor data must not be used.
TEST(CapacityTest, FuelGoesByTheCanister) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Driver", {0, 0, 0});
    w.Finish();
    struct Case {
        int canisterLevel;
        float fuel;
    };
    // At level 0 the answer is a present value of 0, not an empty optional. The level is changed
    // on a live world, so the capacity has to be worked out on each call.
    for (const Case k : {Case{1, 5}, Case{3, 15}, Case{0, 0}}) {
        w.canister->level = k.canisterLevel;
        EXPECT_EQ(s->GetBackPackCapacity(ResourceType::fuel), std::optional<float>(k.fuel));
    }
    EXPECT_EQ(s->GetBackPackCapacity(ResourceType::food), std::optional<float>(5.0f));  // the survivor data
}

}  // namespace
}  // namespace ash
