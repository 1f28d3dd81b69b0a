// The producer base: what it can give, timed portions (several at once), running dry,
// recovery, level-scaled maxima, tool conditions, offering itself once the game has loaded.
#include <gmock/gmock.h>

#include "SchedulerTestSupport.h"
#include "persistence/SavingManager.h"

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// One callback from a producer: the amount handed over, what the producer still holds after it,
// and when it arrived.
struct Portion {
    float given;
    float remaining;
    // Engine time in seconds, the same clock as engine.time(), so it can be compared with a start
    // time taken in the test.
    double at;
};

class ProducerTest : public SchedScene {
protected:
    // Filled in order of arrival, not in order of asking. A take that ends without a callback
    // leaves no entry, which is why the tests check the size before they index.
    std::vector<Portion> portions;
    // Makes a callback that appends to portions. It captures the fixture, so several takes running
    // at once share one list, and each entry is stamped with the time of the callback rather than
    // of the request.
    AbstractResourceProducer::ResourceCallback Record() {
        return [this](float g, float r) { portions.push_back({g, r, engine.time()}); };
    }
    // Looks for the exact pair of type and producer in the scheduler's list. It stops at the first
    // match, so a producer listed twice looks the same as one listed once.
    bool Offered(ResourceType type, AbstractResourceProducer* p) const {
        for (const auto& [t, ref] : rm->activeResourceProducersList)
            if (t == type && ref.get() == p) return true;
        return false;
    }
};

// Each portion is the smallest of the amount asked, the 3 per portion and the rest: 10 gives 3, 3,
// 3 and then 1.
TEST_F(ProducerTest, PortionsShrinkToTheRestAndTheLastOneDriesTheProducerUp) {
    Begin();
    SetCapacity(ResourceType::food, 10);
    AddCollector("A");
    PlainProducer* p = AddProducer("Heap", ProducerSO("HeapSO", 1, {Output(ResourceType::food, 3, 10, 1.0f)}, 5.0f));
    End();
    ASSERT_TRUE(Offered(ResourceType::food, p));

    // one take at a time, each asking for 5: at most 3 per portion, never more than is left
    for (int i = 0; i < 4; ++i) {
        // The run of 1.1 s outlasts the 1.0 s produce time, so each take is settled before the
        // next one starts and sees its result.
        p->GetResource(ResourceType::food, 5.0f, Record(), nullptr);
        engine.RunFor(1.1);
    }
    ASSERT_EQ(portions.size(), 4u);
    EXPECT_FLOAT_EQ(portions[0].given, 3);
    EXPECT_FLOAT_EQ(portions[0].remaining, 7);
    EXPECT_FLOAT_EQ(portions[1].given, 3);
    EXPECT_FLOAT_EQ(portions[1].remaining, 4);
    EXPECT_FLOAT_EQ(portions[2].given, 3);
    EXPECT_FLOAT_EQ(portions[2].remaining, 1);
    EXPECT_FLOAT_EQ(portions[3].given, 1);
    EXPECT_FLOAT_EQ(portions[3].remaining, 0);

    // dry: out of the scheduler's list, switched off, hidden, recovery 5 s later
    const double dryAt = portions[3].at;
    EXPECT_FALSE(Offered(ResourceType::food, p));
    EXPECT_FALSE(p->isEnable);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->CanProduce(ResourceType::food));
    // Running dry must not count as recovering; the entry may appear only after the delay.
    EXPECT_TRUE(p->recoveredAt.empty());
    // The recovery has to fire although the producer's object is inactive by now. 5.2 s leaves a
    // little room beyond the 5 s delay for the engine's steps.
    engine.RunFor(5.2);
    ASSERT_EQ(p->recoveredAt.size(), 1u);
    EXPECT_NEAR(p->recoveredAt[0], dryAt + 5.0, 0.05);
}

// Requests of 0 and of -3 are both answered with 0, and only after the full 0.5 s, so a caller
// gets its callback even when it has no room left.
TEST_F(ProducerTest, EachPortionTakesItsProduceTimeEvenWhenNothingIsAsked) {
    Begin();
    PlainProducer* p = AddProducer("Heap", ProducerSO("HeapSO", 1, {Output(ResourceType::parts, 2, 10, 0.5f)}));
    End();
    const double start = engine.time();
    p->GetResource(ResourceType::parts, 0.0f, Record(), nullptr);
    p->GetResource(ResourceType::parts, -3.0f, Record(), nullptr);
    // 0.4 s is short of the 0.5 s produce time; the next 0.2 s carries both takes past it.
    engine.RunFor(0.4);
    EXPECT_TRUE(portions.empty());
    engine.RunFor(0.2);
    ASSERT_EQ(portions.size(), 2u);
    for (const Portion& got : portions) {
        EXPECT_FLOAT_EQ(got.given, 0);
        // Still the full 10: a negative request must not put anything back or raise the stock.
        EXPECT_FLOAT_EQ(got.remaining, 10);
        EXPECT_GE(got.at, start + 0.5);
    }
    EXPECT_TRUE(p->isEnable);
}

// The amount is settled when a portion ends, not when it is asked for. Both takes ask for 3 while
// 5 are there; the first gets 3, the second the 2 that are left.
TEST_F(ProducerTest, TwoSurvivorsOnOneProducerNeverGetMoreThanItHolds) {
    Begin();
    SetCapacity(ResourceType::food, 10);
    AddCollector("A");
    PlainProducer* p = AddProducer("Tree", ProducerSO("TreeSO", 1, {Output(ResourceType::food, 3, 5, 1.0f)}));
    End();
    // the second survivor starts half a second later; each waits its own produce time
    const double start = engine.time();
    p->GetResource(ResourceType::food, 3.0f, Record(), nullptr);
    engine.RunFor(0.5);
    // Starts at 0.5 s and is due at 1.5 s, overlapping the first take, which is due at 1.0 s. The
    // run ends at 1.7 s, after both.
    p->GetResource(ResourceType::food, 3.0f, Record(), nullptr);
    engine.RunFor(1.2);
    ASSERT_EQ(portions.size(), 2u);
    EXPECT_FLOAT_EQ(portions[0].given, 3);
    EXPECT_FLOAT_EQ(portions[0].remaining, 2);
    EXPECT_NEAR(portions[0].at, start + 1.0, 0.03);
    EXPECT_FLOAT_EQ(portions[1].given, 2);
    EXPECT_FLOAT_EQ(portions[1].remaining, 0);
    EXPECT_NEAR(portions[1].at, start + 1.5, 0.03);
    // 3 + 2 equals the maximum of 5, so overlapping takes do not overdraw the producer.
    EXPECT_FLOAT_EQ(p->resourceGiven[ResourceType::food], 5);
}

// Three takes start at 0, 0.5 and 0.7 s and are due at 1.0, 1.5 and 1.7 s. The stock of 5 is gone
// at 1.5 s, while the third is still waiting.
TEST_F(ProducerTest, PortionsStillWaitingWhenTheProducerRunsDryEndWithIt) {
    Begin();
    PlainProducer* p = AddProducer("Tree", ProducerSO("TreeSO", 1, {Output(ResourceType::food, 3, 5, 1.0f)}));
    End();
    p->GetResource(ResourceType::food, 3.0f, Record(), nullptr);
    engine.RunFor(0.5);
    p->GetResource(ResourceType::food, 3.0f, Record(), nullptr);
    engine.RunFor(0.2);
    p->GetResource(ResourceType::food, 3.0f, Record(), nullptr);
    engine.RunFor(2.0);
    // the second portion dries it up and hides it; the third hears nothing and takes nothing
    ASSERT_EQ(portions.size(), 2u);
    EXPECT_FLOAT_EQ(portions[1].remaining, 0);
    // Counts only what was handed over; the abandoned third take must not push it above 5.
    EXPECT_FLOAT_EQ(p->resourceGiven[ResourceType::food], 5);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

// Only the type that ran out is withdrawn from the scheduler. The producer is switched off and
// hidden once no type is left, so here the fuel keeps it on.
TEST_F(ProducerTest, ProducerStaysOnWhileAnotherTypeIsLeft) {
    Begin();
    PlainProducer* p = AddProducer(
        "Car", ProducerSO("CarSO", 1, {Output(ResourceType::parts, 2, 2, 0.1f), Output(ResourceType::fuel, 1, 3, 0.1f)}));
    End();
    // Asks for exactly the whole stock of parts, 2 of 2, so one portion exhausts that type.
    p->GetResource(ResourceType::parts, 2.0f, Record(), nullptr);
    engine.RunFor(0.2);
    ASSERT_EQ(portions.size(), 1u);
    EXPECT_FLOAT_EQ(portions[0].remaining, 0);
    EXPECT_FALSE(Offered(ResourceType::parts, p));
    EXPECT_TRUE(Offered(ResourceType::fuel, p));
    EXPECT_TRUE(p->isEnable);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->CanProduce(ResourceType::parts));
    EXPECT_TRUE(p->CanProduce(ResourceType::fuel));
}

// With the flag set, the maximum is 10 × level 3 = 30, while the portion stays at 4. The second
// producer has the same level but not the flag, and keeps 10.
TEST_F(ProducerTest, LevelScalesTheMaximumButNotThePortion) {
    Begin();
    PlainProducer* scaled = AddProducer("Farm", ProducerSO("FarmSO", 1, {Output(ResourceType::food, 4, 10, 1.0f)}));
    scaled->isMaxCountDependsOnLevel = true;
    scaled->level = 3;
    PlainProducer* flat = AddProducer("Bed", ProducerSO("BedSO", 1, {Output(ResourceType::food, 4, 10, 1.0f)}));
    flat->level = 3;
    End();
    EXPECT_FLOAT_EQ(scaled->GetCurrentItem(ResourceType::food)->maxProduceCount, 30);
    EXPECT_FLOAT_EQ(scaled->GetRemainResourceCount(ResourceType::food), 30);
    EXPECT_FLOAT_EQ(scaled->GetResourceProduceCount(ResourceType::food), 4);
    EXPECT_FLOAT_EQ(flat->GetRemainResourceCount(ResourceType::food), 10);
    // the copy is shallow: the designer data keeps its own maximum
    EXPECT_FLOAT_EQ(scaled->SOData->itemsList[0].maxProduceCount, 10);
}

// A level rise while a portion waits: the portion counts against the raised maximum, so
// it reports what is really left and the producer stays offered.
TEST_F(ProducerTest, ALevelRiseDuringAPortionCountsAgainstTheNewMaximum) {
    // At level 1 the maximum is 2. The first take leaves 1, and the second starts on that last
    // unit. Level 2 raises the maximum to 4 before it ends, so 4 − 2 = 2 remain; against the old
    // maximum it would report 0 and dry the producer up.
    Begin();
    PlainProducer* p = AddProducer("Farm", ProducerSO("FarmSO", 1, {Output(ResourceType::food, 1, 2, 1.0f)}));
    p->isMaxCountDependsOnLevel = true;
    End();
    p->GetResource(ResourceType::food, 1.0f, Record(), nullptr);
    engine.RunFor(1.1);
    p->GetResource(ResourceType::food, 1.0f, Record(), nullptr);
    engine.RunFor(0.5);
    // Half a second into the second take, which still has about half a second to wait.
    p->level = 2;
    engine.RunFor(0.6);
    ASSERT_EQ(portions.size(), 2u);
    EXPECT_FLOAT_EQ(portions[1].given, 1);
    EXPECT_FLOAT_EQ(portions[1].remaining, 2);
    EXPECT_TRUE(Offered(ResourceType::food, p));
    EXPECT_TRUE(p->CanProduce(ResourceType::food));
}

// A type without an output yields an empty item and zero amounts instead of an error, so callers
// can ask about any type.
TEST_F(ProducerTest, AskingForATypeItDoesNotGive) {
    Begin();
    PlainProducer* p = AddProducer("Heap", ProducerSO("HeapSO", 1, {Output(ResourceType::food, 1, 5, 1.0f)}));
    End();
    EXPECT_FALSE(p->GetCurrentItem(ResourceType::parts).has_value());
    EXPECT_FLOAT_EQ(p->GetRemainResourceCount(ResourceType::parts), 0);
    EXPECT_FLOAT_EQ(p->GetResourceProduceCount(ResourceType::parts), 0);
    // 2 is the fallback distance for a type with no output; the food output has its own 1.5.
    EXPECT_FLOAT_EQ(p->GetStopDistance(ResourceType::parts), 2);
    EXPECT_FLOAT_EQ(p->GetStopDistance(ResourceType::food), 1.5f);
    EXPECT_FALSE(p->CanProduce(ResourceType::parts));
    // asking about a type creates its entry with 0 given
    p->GetRemainResourceCount(ResourceType::food);
    // Exactly one entry: the earlier questions about parts left none behind.
    EXPECT_THAT(p->resourceGiven, ElementsAre(Pair(ResourceType::food, 0.0f)));
}

// A producer whose first output needs a crowbar at level 1 refuses all its types until the
// crowbar is built and a built storage holds one.
class ToolCondition : public ProducerTest {
protected:
    // Its level decides whether the tool counts as built; the stock is checked separately.
    SchedItem* crowbar = nullptr;
    // Keeps crowbars, up to 5. Both its own level and unreserved stock matter to the condition.
    StuffStorage* tools = nullptr;
    PlainProducer* heap = nullptr;
    void SetUp() override {
        Begin();
        crowbar = AddItem("Crowbar", ResourceType::crowbar, {}, 1);
        tools = AddStorage("Tools", ResourceType::none, {ResourceType::crowbar}, 5);
        auto need = std::make_shared<NeedResource>();
        need->collectablesItemCount = {ResourceType::crowbar, 1};
        // A minimum, not an exact match: a crowbar of level 2 passes as well.
        need->needResourceLevel = 1;
        auto none = std::make_shared<NeedResource>();  // type none: no stock needed
        // The condition hangs on the first output alone, yet the tests expect it to block parts
        // too, whose own requirement asks for nothing.
        heap = AddProducer("Heap", ProducerSO("HeapSO", 1,
                                              {Output(ResourceType::buildingMaterial, 1, 5, 1.0f, need),
                                               Output(ResourceType::parts, 1, 5, 1.0f, none)}));
        End();
    }
};

TEST_F(ToolCondition, EveryTypeIsRefusedUntilTheToolIsBuiltAndStored) {
    struct Case {
        int crowbarLevel;
        float crowbarsStored;
        bool gives;
    };
    const Case cases[] = {
        {0, 1, false},  // the crowbar item is below the level asked
        {1, 0, false},  // built, but no storage holds one
        {1, 1, true},
        {2, 1, true},
    };
    for (const Case& c : cases) {
        crowbar->level = c.crowbarLevel;
        // Cleared for each row so that stock from the row before cannot satisfy the condition.
        tools->collectedList.clear();
        // A stock of 0 is set up as no entry at all, not as an entry with count 0.
        if (c.crowbarsStored > 0) tools->collectedList.push_back({ResourceType::crowbar, c.crowbarsStored});
        SCOPED_TRACE(testing::Message() << "crowbar level " << c.crowbarLevel << ", stored " << c.crowbarsStored);
        EXPECT_EQ(heap->CanProduce(ResourceType::buildingMaterial), c.gives);
        EXPECT_EQ(heap->CanProduce(ResourceType::parts), c.gives);
    }
}

// The tool is built and one is stored, so each refusal comes from the storage: first its level is
// 0, then its only crowbar is reserved, leaving 1 − 1 = 0 to count on.
TEST_F(ToolCondition, TheStockMustBeInABuiltStorageAndNotReserved) {
    crowbar->level = 1;
    tools->collectedList.push_back({ResourceType::crowbar, 1});
    tools->level = 0;
    EXPECT_FALSE(heap->CanProduce(ResourceType::parts));
    // Restored first, so that the second refusal can only come from the reservation.
    tools->level = 1;
    tools->ReserveResource(ResourceType::crowbar, 1);
    EXPECT_FALSE(heap->CanProduce(ResourceType::parts));
}

// A requirement of type none and no requirement at all are treated alike: neither blocks the
// producer.
TEST_F(ProducerTest, AnOutputWithoutToolNeedsNoStock) {
    Begin();
    auto none = std::make_shared<NeedResource>();
    PlainProducer* p = AddProducer("Pallet", ProducerSO("PalletSO", 1, {Output(ResourceType::food, 1, 5, 1.0f, none),
                                                                        Output(ResourceType::parts, 1, 5, 1.0f)}));
    End();
    EXPECT_TRUE(p->CanProduce(ResourceType::food));
    EXPECT_TRUE(p->CanProduce(ResourceType::parts));
}

TEST_F(ProducerTest, NothingIsOfferedBeforeTheSavedGameHasLoaded) {
    // Without the usual start-up the test controls the moment at which loading completes.
    Begin(/*startUp=*/false);  // the load is the test's to finish
    auto* saving = scene().CreateObject("SavingManager")->AddComponent<SavingManager>();
    mainCtx->savingManager = Ref<SavingManager>(saving);
    PlainProducer* p = AddProducer("Heap", ProducerSO("HeapSO", 1, {Output(ResourceType::food, 1, 5, 1.0f),
                                                                    Output(ResourceType::parts, 1, 5, 1.0f)}));
    // The last argument leaves it switched off, so finishing the load must not offer it.
    PlainProducer* off = AddProducer("Off", ProducerSO("OffSO", 1, {Output(ResourceType::food, 1, 5, 1.0f)}), false);
    End();
    engine.RunFor(1.0);
    EXPECT_TRUE(rm->activeResourceProducersList.empty());

    saving->isSavingDataLoadComplete = true;
    // Stepped twice, so that producers waiting for the flag get frames in which to notice it and
    // register.
    engine.Step();
    engine.Step();
    // One entry per output of the enabled producer, in the order of its item list.
    ASSERT_EQ(rm->activeResourceProducersList.size(), 2u);
    EXPECT_EQ(rm->activeResourceProducersList[0].first, ResourceType::food);
    EXPECT_EQ(rm->activeResourceProducersList[1].first, ResourceType::parts);
    EXPECT_FALSE(Offered(ResourceType::food, off));

    // switching on again offers again (the scheduler tidies duplicates when it sorts);
    // switching off withdraws nothing by itself
    off->SetEnable(true);
    // After loading, switching on offers the producer at once, without another engine step.
    EXPECT_TRUE(Offered(ResourceType::food, off));
    off->SetEnable(false);
    EXPECT_TRUE(Offered(ResourceType::food, off));
    // The list may therefore hold producers that are switched off; CanProduce is what tells
    // whether one can be used.
    EXPECT_FALSE(off->CanProduce(ResourceType::food));
    (void)p;
}

// The take is tied to the survivor passed as the last argument. Once that survivor is destroyed,
// the portion ends with no callback and nothing is deducted.
TEST_F(ProducerTest, ADestroyedSurvivorHearsNothingAndTakesNothing) {
    Begin();
    FakeCollector* c = AddCollector("A");
    PlainProducer* p = AddProducer("Heap", ProducerSO("HeapSO", 1, {Output(ResourceType::food, 1, 5, 1.0f)}));
    End();
    p->GetResource(ResourceType::food, 1.0f, Record(), c);
    // Destroyed before the 1.0 s produce time has passed, while the portion is still pending.
    scene().Destroy(c->gameObject());
    engine.RunFor(1.2);
    EXPECT_TRUE(portions.empty());
    // no backpack to put it in: the unit stays in the producer
    EXPECT_FLOAT_EQ(p->resourceGiven[ResourceType::food], 0);
    EXPECT_FLOAT_EQ(p->GetRemainResourceCount(ResourceType::food), 5);
}

// The dump reports state after a real take: 2 of 5 given, so 3 remain. Types are written by name,
// and the reserved survivor appears as "A".
TEST_F(ProducerTest, DumpShowsGivenAndRemainingPerType) {
    Begin();
    FakeCollector* c = AddCollector("A");
    PlainProducer* p = AddProducer("Heap", ProducerSO("HeapSO", 1, {Output(ResourceType::food, 2, 5, 0.1f)}));
    End();
    p->reservedCollector = Ref<AbstractResourceCollector>(c);
    p->GetResource(ResourceType::food, 2.0f, Record(), nullptr);
    engine.RunFor(0.2);
    nlohmann::json out;
    p->DumpState(out);
    EXPECT_EQ(out["id"], "Heap");
    EXPECT_EQ(out["producerClass"], "PlainProducer");
    EXPECT_EQ(out["isEnable"], true);
    EXPECT_EQ(out["reservedCollector"], "A");
    ASSERT_EQ(out["resources"].size(), 1u);
    EXPECT_EQ(out["resources"][0]["type"], "food");
    EXPECT_FLOAT_EQ(out["resources"][0]["given"].get<float>(), 2);
    EXPECT_FLOAT_EQ(out["resources"][0]["remaining"].get<float>(), 3);
}

}  // namespace
}  // namespace ash::test
