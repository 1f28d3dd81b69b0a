// The craft item base: receiving and its ghost, the in-process book, the three spending
// forms, the assembling cycle on the timer, level visuals and the events' order.
#include "CraftTestSupport.h"

namespace ash::test {
namespace {

using RT = ResourceType;

// Fixture that writes both the item's virtual hooks and its events into one list of strings, so
// that a test can compare their relative order as well as their arguments. Tests clear the list
// after their preparation to look at one operation alone.
class ItemImprovementTest : public CraftScene {
protected:
    TestCraftItem* item = nullptr;
    std::vector<std::string> calls;

    /// An item needing 10 building material (coef 1.5) and 4 parts from level 1.
    void MakeItem(int level = 0) {
        Begin();
        item = AddItem<TestCraftItem>("Workbench", level);
        item->SOData = MakeItemSO(RT::workbench, {Need(RT::buildingMaterial, 10), NeedFromLevel(RT::parts, 4, 1)}, 1.5f);
        End();
        // Listening starts after the batch has ended, so nothing raised while the scene is being
        // set up gets into the list.
        item->calls = &calls;
        item->OnReceiveResource.Subscribe(SubscriberKey::Tag(&calls), [this] { calls.push_back("OnReceiveResource"); });
        item->OnResourceCountChanged.Subscribe(SubscriberKey::Tag(&calls), [this](RT t, float c) {
            calls.push_back("OnResourceCountChanged " + std::string(ToString(t)) + " " + std::to_string(c));
        });
        item->OnAssemblingStart.Subscribe(SubscriberKey::Tag(&calls), [this] { calls.push_back("OnAssemblingStart"); });
        item->OnAssemblingStartSendItem.Subscribe(SubscriberKey::Tag(&calls), [this](ItemImprovement* i) {
            calls.push_back(i == item ? "OnAssemblingStartSendItem" : "OnAssemblingStartSendItem(other)");
        });
        // Level and progress flag are read while the event is running, so the text shows whether
        // the item had already updated them when its listeners were called.
        item->OnAssemblingComplete.Subscribe(SubscriberKey::Tag(&calls), [this] {
            calls.push_back("OnAssemblingComplete level " + std::to_string(item->level) +
                            (item->isInImproveProgress ? " in progress" : ""));
        });
        item->OnAssemblingCompleteSendItem.Subscribe(SubscriberKey::Tag(&calls), [this](ItemImprovement* i) {
            calls.push_back(i == item ? "OnAssemblingCompleteSendItem" : "OnAssemblingCompleteSendItem(other)");
        });
    }
    /// Physics steps until the item's level rises (at most `limit`); -1 when it never does.
    int StepsUntilLevelRises(int limit) {
        // Compares with the level at the call, so it also works for items that start above level
        // 0. The result counts from 1: a rise during the first step returns 1.
        const int start = item->level;
        for (int i = 1; i <= limit; ++i) {
            engine.Step();
            if (item->level != start) return i;
        }
        return -1;
    }
};

// Parts arrive first and stay first even though more are added after the building material, since
// a repeated type grows its existing entry. Code that looks at the first entry, such as the report
// on completion, depends on this order.
TEST_F(ItemImprovementTest, ReceiveAppendsNewTypesAtTheEndAndAddsToExistingOnesWithEventsInOrder) {
    MakeItem();
    item->ReceiveResource(RT::parts, 2, true);
    item->ReceiveResource(RT::buildingMaterial, 3, true);
    item->ReceiveResource(RT::parts, 1.5f, true);
    ASSERT_EQ(item->collectedList.size(), 2u);
    EXPECT_EQ(item->collectedList[0], CollectablesItemCount(RT::parts, 3.5f));
    EXPECT_EQ(item->collectedList[1], CollectablesItemCount(RT::buildingMaterial, 3));
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(RT::parts), 3.5f);
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(RT::food), 0);
    // Takes the three calls of the last receipt. The hook is given the amount received, 1.5, while
    // the count event that closes the sequence carries the new total, 2 + 1.5 = 3.5.
    const std::vector<std::string> lastReceipt(calls.end() - 3, calls.end());
    EXPECT_EQ(lastReceipt, (std::vector<std::string>{"OnReceiveResourceProcedure parts 1.500000", "OnReceiveResource",
                                                     "OnResourceCountChanged parts 3.500000"}));
}

TEST_F(ItemImprovementTest, GhostStaysForAnEmptyReceiptAndGoesWithTheFirstUnits) {
    Begin();
    GameObject* ghostTemplate = scene().CreateTemplateObject("Ghost");
    item = AddItem<TestCraftItem>("Farm");
    // The item is moved away from the origin so that the position check below proves the ghost was
    // placed at the item.
    item->transform()->SetPosition({4, 0, 7});
    item->SOData = MakeItemSO(RT::farm, {});
    End();
    item->CreateGhost(ghostTemplate);
    GameObject* ghost = item->ghostItem.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->transform()->position(), Vector3(4, 0, 7));

    item->ReceiveResource(RT::food, 0, true);
    // The step gives a pending destruction time to take effect, so a ghost wrongly removed by the
    // empty receipt would be noticed.
    engine.Step();
    EXPECT_TRUE(ghost->IsAlive());
    EXPECT_EQ(item->ghostItem.get(), ghost);

    item->ReceiveResource(RT::food, 0.25f, true);
    engine.Step();
    EXPECT_EQ(item->ghostItem.get(), nullptr);
    // The search finds neither the removed ghost nor the template it was made from.
    EXPECT_EQ(scene().Find("Ghost"), nullptr);
}

// Runs the same item through both refusals before the success: a built item gets no ghost even
// with a template, and an unbuilt one gets none without a template.
TEST_F(ItemImprovementTest, GhostIsOnlyMadeForAnUnbuiltItemWithATemplate) {
    Begin();
    GameObject* ghostTemplate = scene().CreateTemplateObject("Ghost");
    item = AddItem<TestCraftItem>("Farm", 1);
    item->SOData = MakeItemSO(RT::farm, {});
    End();
    item->CreateGhost(ghostTemplate);
    EXPECT_EQ(item->ghostItem.get(), nullptr);
    item->level = 0;
    item->CreateGhost(nullptr);
    EXPECT_EQ(item->ghostItem.get(), nullptr);
    item->CreateGhost(ghostTemplate);
    EXPECT_NE(item->ghostItem.get(), nullptr);
}

TEST_F(ItemImprovementTest, InProcessBookNeverGoesBelowZero) {
    MakeItem();
    // Bookings are kept per type and add up, so food stands at 2 + 2 = 4 while parts stay at 3.
    item->AddInProcessCollectingResourceCount(RT::parts, 3);
    item->AddInProcessCollectingResourceCount(RT::food, 2);
    item->AddInProcessCollectingResourceCount(RT::food, 2);
    EXPECT_FLOAT_EQ(item->GetInProcessCollectingResourceCount(RT::food), 4);

    item->ReceiveResource(RT::parts, 5, true);  // booked 3, received 5
    EXPECT_FLOAT_EQ(item->GetInProcessCollectingResourceCount(RT::parts), 0);

    item->ReceiveResource(RT::food, 3, false);  // not counted against the book
    EXPECT_FLOAT_EQ(item->GetInProcessCollectingResourceCount(RT::food), 4);
    item->RemoveInProcessCollectingResourceCount(RT::food, 1.5f);
    EXPECT_FLOAT_EQ(item->GetInProcessCollectingResourceCount(RT::food), 2.5f);
    item->RemoveInProcessCollectingResourceCount(RT::food, 9);
    EXPECT_FLOAT_EQ(item->GetInProcessCollectingResourceCount(RT::food), 0);

    // Neither removing nor receiving may create an entry for a type that was never booked. The
    // count check looks at the map itself, because the getter returns 0 for a missing type as well
    // and could not tell the two apart.
    item->RemoveInProcessCollectingResourceCount(RT::fuel, 1);  // no entry: nothing
    item->ReceiveResource(RT::fuel, 1, true);
    EXPECT_EQ(item->inProcessCollectingResourcePair.count(RT::fuel), 0u);
    EXPECT_FLOAT_EQ(item->GetInProcessCollectingResourceCount(RT::unacceptable), 0);
}

// One spend, described by what is held before, which overload is called and what remains. A
// negative held or expected value stands for a missing entry, which differs from an entry holding
// 0.
struct SpendCase {
    const char* name;
    float held;       ///< building material held before (negative: no entry)
    int form;         ///< 0 count, 1 NeedResource with a level, 2 type with a level
    float countOrLevel;
    float expected;   ///< held after (negative: still no entry)
};

class SpendTest : public ItemImprovementTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendTest, TakesFromAnExistingEntryOnlyAndNeverBelowZero) {
    const SpendCase& c = GetParam();
    MakeItem();
    // Skipped for negative values, because even a receipt of 0 could leave an entry and spoil the
    // cases that need none.
    if (c.held >= 0) item->ReceiveResource(RT::buildingMaterial, c.held, true);
    calls.clear();
    // Holds the asset for the whole test, since the price overloads receive it as a raw pointer.
    const auto data = item->GetSOData();
    // The 999 in the NeedResource is a decoy. The expected results come from the asset's base of
    // 10 and the level, so a spend that used the count passed in would empty the item and fail.
    if (c.form == 0) item->SpendResource(RT::buildingMaterial, c.countOrLevel);
    else if (c.form == 1) item->SpendResource(Need(RT::buildingMaterial, 999), static_cast<int>(c.countOrLevel), data.get());
    else item->SpendResource(RT::buildingMaterial, static_cast<int>(c.countOrLevel), data.get());

    // Without an entry the spend must be silent: it adds no entry at 0 and raises no event.
    if (c.expected < 0) {
        EXPECT_TRUE(item->collectedList.empty());
        EXPECT_TRUE(calls.empty());
        return;
    }
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(RT::buildingMaterial), c.expected);
    // Exactly one event is raised, and it reports the amount left, not the amount taken.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnResourceCountChanged buildingMaterial " + std::to_string(c.expected)}));
}

INSTANTIATE_TEST_SUITE_P(Forms, SpendTest,
                         ::testing::Values(
                             // 10 from 7 leaves 0 and reports 0
                             SpendCase{"CountMoreThanHeld", 7, 0, 10, 0},
                             SpendCase{"CountLessThanHeld", 7, 0, 2.5f, 4.5f},
                             SpendCase{"CountWithoutEntry", -1, 0, 3, -1},
                             // base 10, coef 1.5: level 0 → 10, level 2 → 23 (22.5 up)
                             SpendCase{"NeedPriceLevel0", 30, 1, 0, 20},
                             SpendCase{"NeedPriceLevel2", 30, 1, 2, 7},
                             SpendCase{"NeedPriceAboveHeld", 20, 1, 2, 0},
                             SpendCase{"TypePriceLevel1", 30, 2, 1, 15},
                             SpendCase{"TypePriceWithoutEntry", -1, 2, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The asset lists building material and parts, so its price for food is 0 and all 5 units stay,
// whatever the level.
TEST_F(ItemImprovementTest, SpendingForATypeTheAssetDoesNotAskCostsNothing) {
    MakeItem();
    item->ReceiveResource(RT::food, 5, true);
    item->SpendResource(RT::food, 3, item->GetSOData().get());
    EXPECT_FLOAT_EQ(item->GetAlreadyCollectedResource(RT::food), 5);
}

TEST_F(ItemImprovementTest, AssemblingWithoutWorkersNeverCompletes) {
    MakeItem();
    item->StartAssembling(1.0f, 0);
    EXPECT_TRUE(item->craftTimer.isTimerActive);
    // The timer is active but moves by its worker count, which is 0. That the worker added
    // afterwards still needs the full 50 steps shows that the 200 idle ones counted for nothing.
    EXPECT_EQ(StepsUntilLevelRises(200), -1);
    item->IncreaseAssemblingCount();
    EXPECT_EQ(StepsUntilLevelRises(200), 50);  // 1 s of 0.02 s steps, one worker
}

TEST_F(ItemImprovementTest, EachWorkerAddsOneStepPerPhysicsStep) {
    MakeItem();
    item->StartAssembling(1.0f, 0);
    item->IncreaseAssemblingCount();
    item->IncreaseAssemblingCount();
    EXPECT_EQ(item->craftTimer.count, 2);
    // One second is 50 steps, and two workers take off two per physics step, which makes 25.
    EXPECT_EQ(StepsUntilLevelRises(200), 25);
}

// The new time replaces the old one and the worker count falls from three to one. Half a second is
// 25 steps, so finishing after exactly 25 confirms the single worker; three would need 9.
TEST_F(ItemImprovementTest, ChangeAssemblingTimeRestartsAtOneWorkerWithoutEvents) {
    MakeItem();
    item->StartAssembling(4.0f, 0);
    for (int i = 0; i < 3; ++i) item->IncreaseAssemblingCount();
    calls.clear();
    item->ChangeAssemblingTime(0.5f);
    EXPECT_EQ(item->craftTimer.count, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(StepsUntilLevelRises(200), 25);
}

// 0.01 s is half a physics step, too short to leave a whole step to work off, so completion does
// not wait for a worker.
TEST_F(ItemImprovementTest, ADurationBelowOneStepCompletesAtTheNextStepEvenWithoutWorkers) {
    MakeItem();
    item->StartAssembling(0.01f, 0);
    EXPECT_EQ(StepsUntilLevelRises(5), 1);
}

TEST_F(ItemImprovementTest, StartAndCompletionRaiseTheirEventsInOrder) {
    MakeItem(1);
    item->isInImproveProgress = true;
    // Parts are received first so that they become the first entry, the one whose type is reported
    // on completion. The 15 building material match the price at level 1, 10 × 1.5.
    item->ReceiveResource(RT::parts, 4, true);
    item->ReceiveResource(RT::buildingMaterial, 15, true);
    calls.clear();
    item->StartAssembling(0.04f, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnAssemblingStartProcedure", "OnAssemblingStart", "OnAssemblingStartSendItem"}));
    calls.clear();
    // 0.04 s is two steps for the one worker given to StartAssembling. By the time the completion
    // events run, the level is already 2 and the progress flag is cleared, which is why the logged
    // text has no "in progress".
    ASSERT_EQ(StepsUntilLevelRises(10), 2);
    EXPECT_EQ(item->level, 2);
    EXPECT_FALSE(item->isInImproveProgress);
    EXPECT_TRUE(item->collectedList.empty());  // an ordinary item consumes its delivery
    // only the first entry's type is reported as emptied
    EXPECT_EQ(calls, (std::vector<std::string>{"OnResourceCountChanged parts 0.000000", "OnAssemblingComplete level 2",
                                               "OnAssemblingCompleteSendItem"}));
}

TEST_F(ItemImprovementTest, CompletionOfAnEmptyItemReportsNoCountChange) {
    MakeItem();
    calls.clear();
    item->StartAssembling(0.02f, 1);
    // Drops the start events, so that the list holds what completion raises. With nothing
    // collected there is no first entry to report, and the count event is left out.
    calls.clear();
    ASSERT_EQ(StepsUntilLevelRises(5), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnAssemblingComplete level 1", "OnAssemblingCompleteSendItem"}));
}

// Listeners on Main learn of the item without subscribing to it; the comparison also requires that
// it is announced once.
TEST_F(ItemImprovementTest, MainAnnouncesEveryCraftedItem) {
    MakeItem();
    std::vector<ItemImprovement*> crafted;
    mainCtx->OnItemCrafted.Subscribe(SubscriberKey::Tag(&crafted), [&](ItemImprovement* i) { crafted.push_back(i); });
    item->StartAssembling(0.02f, 1);
    engine.Step();
    EXPECT_EQ(crafted, (std::vector<ItemImprovement*>{item}));
}

// The copy is made while the original has all five steps of its 0.1 s ahead. It must start with an
// inactive timer of its own: twenty steps later the original has risen once and the copy not at
// all.
TEST_F(ItemImprovementTest, ACopyTakenMidAssemblingLeavesTheOriginalsTimerAlone) {
    MakeItem();
    item->StartAssembling(0.1f, 1);
    GameObject* copyObject = scene().Instantiate(item->gameObject(), craftFolder->transform());
    auto* copy = copyObject->GetComponent<TestCraftItem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->craftTimer.isTimerActive);
    for (int i = 0; i < 20; ++i) engine.Step();
    EXPECT_EQ(item->level, 1);  // completed once, by its own timer only
    EXPECT_EQ(copy->level, 0);
}

class LevelVisualTest : public CraftScene {
protected:
    TestCraftItem* item = nullptr;
    GameObject* go = nullptr;
    // Children are created inside the batch, so they are present when the item chooses its visual
    // in the first frame. Their order matters too, because GetLevelsCount depends on it.
    void MakeWithChildren(const std::vector<std::string>& names, int level = 0) {
        Begin();
        item = AddItem<TestCraftItem>("House", level);
        item->SOData = MakeItemSO(RT::bedroom, {});
        go = item->gameObject();
        for (const auto& n : names) Child(go, n);
        End();
    }
};

// "Levels" has no number but is hidden together with the level children, while "Door" stays
// visible through all changes. SetItemLevel switches the children without touching the level
// field.
TEST_F(LevelVisualTest, FirstFrameShowsOnlyTheCurrentLevelAndLeavesOtherChildrenAlone) {
    MakeWithChildren({"Level 0", "Level 1", "Level 2", "Door", "Levels"}, 1);
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Level 1", "Door"}));
    item->SetItemLevel(2);
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Level 2", "Door"}));
    EXPECT_EQ(item->level, 1);  // the visual only
    item->SetItemLevel(3);      // no such child: every level child hidden, none shown
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Door"}));
    // Counts on from the level field, which is still 1, and not from the 3 last shown, so both the
    // field and the visual end at 2.
    item->ImproveLevel();
    EXPECT_EQ(item->level, 2);
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Level 2", "Door"}));
}

TEST_F(LevelVisualTest, CompletionShowsTheNewLevel) {
    MakeWithChildren({"Level 0", "Level 1"});
    // 0.02 s with one worker is a single step, so the visual must change in the same step that
    // completes the level.
    item->StartAssembling(0.02f, 1);
    engine.Step();
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Level 1"}));
}

struct LevelsCountCase {
    const char* name;
    std::vector<std::string> children;
    int expected;
};

class LevelsCountTest : public LevelVisualTest, public ::testing::WithParamInterface<LevelsCountCase> {};

TEST_P(LevelsCountTest, ReadsTheLastLevelChildInChildOrder) {
    MakeWithChildren(GetParam().children);
    EXPECT_EQ(item->GetLevelsCount(), GetParam().expected);
}

// The number comes from the last matching child, not from the largest or from how many there are:
// 0, 2, 1 gives 1, and 0, 1, 3 gives 3. Names without a number after "Level " are passed over, so
// "Level 4" still decides in the final case, and no match at all gives 0.
INSTANTIATE_TEST_SUITE_P(Children, LevelsCountTest,
                         ::testing::Values(LevelsCountCase{"LastNotLargest", {"Level 0", "Level 2", "Level 1"}, 1},
                                           LevelsCountCase{"InOrder", {"Level 0", "Level 1", "Door", "Level 3"}, 3},
                                           LevelsCountCase{"None", {"Door", "Roof"}, 0},
                                           LevelsCountCase{"OtherFormsIgnored", {"Level 4", "Levels", "Level x", "LevelUp 9a"}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemImprovementTest, ClickRunsTheTutorialActionWhenSet) {
    MakeItem();
    item->OnItemClick();  // nothing set: nothing happens
    int clicks = 0;
    item->actionTutorial = [&] { ++clicks; };
    item->OnItemClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(item->GetObject(), item);
    EXPECT_EQ(item->GetGameObject(), item->gameObject());
    // TestCraftItem does not implement IStorageItem, unlike TestStorageCraftItem, so it must not
    // pass for a storable item.
    EXPECT_FALSE(item->IsIStorageItem());
}

}  // namespace
}  // namespace ash::test
