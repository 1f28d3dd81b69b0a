// The main screen controller: the needs list the craft panel's rows report when it closes
// and its delayed sort, the ready icon, the craft button while an order runs, the train
// truck tap during a train part's craft, and the end of the level.
#include <gtest/gtest.h>

#include "ads/MaxSDKHandler.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "craft/HumanCraft.h"
#include "craft/TrainFillCraftItem.h"
#include "tests/screen/ScreenTestSupport.h"

namespace ash::test {
namespace {

/// Three rows whose first prices order them crowbar (5), workbench (10), axe (20); 5
/// building materials stored.
class NeedsList : public ScreenScene {
protected:
    // Kept as members so that a test can change an item's price or level after the rows have
    // reported it.
    SimpleCraftItem* axe = nullptr;
    SimpleCraftItem* crowbar = nullptr;
    SimpleCraftItem* workbench = nullptr;

    void SetUp() override {
        BeginScreen();
        // The items are created in the price order 20, 5, 10, so a sorted list cannot be mistaken
        // for the order of creation.
        axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 20)});
        crowbar = Item("Crowbar", ResourceType::crowbar, {Need(ResourceType::buildingMaterial, 5)});
        workbench = Item("Workbench", ResourceType::workbench,
                         {Need(ResourceType::buildingMaterial, 10), Need(ResourceType::parts, 2)});
        Row(ResourceType::axe);
        Row(ResourceType::crowbar);
        Row(ResourceType::workbench);
        End();
        Stock(ResourceType::buildingMaterial, 5);
        // The sort runs a tenth of a second after the rows report, so 0.2 s leaves each test with
        // a sorted list and an up-to-date icon.
        Seconds(0.2);
    }
};

TEST_F(NeedsList, TheStartReportsEveryRowOnceAndLightsTheIcon) {
    EXPECT_FALSE(craftPanel->activeSelf());
    // Nothing has been pressed yet, so these entries come from the start of the scene; a row that
    // reported twice would push the size past 3.
    EXPECT_EQ(ui->requaredResourcesList.size(), 3u);
    EXPECT_EQ(SortedNeeds(), (std::vector{ResourceType::crowbar, ResourceType::workbench, ResourceType::axe}));
    EXPECT_TRUE(readyIcon->activeSelf());  // 5 stored pays the crowbar
}

TEST_F(NeedsList, OpeningEmptiesItAndClosingRefillsAndSortsItATenthOfASecondLater) {
    PressCraftButton();
    EXPECT_TRUE(craftPanel->activeSelf());
    EXPECT_TRUE(ui->requaredResourcesList.empty());
    // the crowbar gets dearer while the panel is open
    crowbar->SOData->itemsList[0].collectablesItemCount.count = 30;

    PressCraftButton();
    EXPECT_FALSE(craftPanel->activeSelf());
    EXPECT_EQ(ui->requaredResourcesList.size(), 3u);  // reported as the rows were hidden
    // 0.06 s falls before the sort at 0.1 s, and the 0.1 s added further down brings the total to
    // 0.16 s, safely after it.
    Seconds(0.06);
    // not sorted yet: the icon still reads the old cheapest entry
    EXPECT_EQ(SortedNeeds().front(), ResourceType::crowbar);
    EXPECT_TRUE(readyIcon->activeSelf());
    Seconds(0.1);
    EXPECT_EQ(SortedNeeds(), (std::vector{ResourceType::workbench, ResourceType::axe, ResourceType::crowbar}));
    EXPECT_FALSE(readyIcon->activeSelf());  // 5 of the workbench's 10
}

TEST_F(NeedsList, AnEntryWaitingForAnotherItemStaysOutOfTheSortedList) {
    // The crowbar's first level now needs workbench level 1, while the workbench is still at 0.
    crowbar->SOData->needOtherResourceList.push_back({1, ResourceType::workbench, 1});
    // One press opens the panel and empties the list, the second closes it and makes the rows
    // report again, this time with the new need in place.
    PressCraftButton();
    PressCraftButton();
    Seconds(0.2);
    EXPECT_EQ(SortedNeeds(), (std::vector{ResourceType::workbench, ResourceType::axe}));
    workbench->level = 1;
    // Sorting again without reopening the panel brings the crowbar back to the front. Its entry
    // had been reported all along and was only held out of the sorted result.
    ui->SortRequaredResourcesList();
    EXPECT_EQ(SortedNeeds().front(), ResourceType::crowbar);
}

TEST_F(NeedsList, TheIconWaitsWhileAnOrderRuns) {
    ExpectLogged("no survivor in the scene");  // the scheduler gives the order up; the screen keeps it
    // SetUp leaves the icon lit, with 5 stored against the crowbar's price of 5, so finding it
    // dark afterwards is a change brought about by the order.
    ui->CraftItem(crowbar, nullptr, false);
    engine.Step();
    EXPECT_FALSE(readyIcon->activeSelf());
    EXPECT_FALSE(craftBtn->interactable);
}

// ---------------------------------------------------------------- the craft button

class CraftButton : public ScreenScene {};

TEST_F(CraftButton, AnOrderForTheSurvivorItemLeavesItEnabledAnyOtherDisablesItUntilTheLevel) {
    BeginScreen();
    auto* human = AddItem<HumanCraft>("Human", ResourceType::human, 1, {Need(ResourceType::food, 5)});
    SimpleCraftItem* axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 2)});
    End();
    ExpectLogged("no survivor in the scene");  // the scheduler gives the orders up; the screen keeps them

    // An order for the survivor item does not take the screen's craftItem slot, and with the slot
    // empty the button stays enabled.
    ui->CraftItem(human, nullptr, false);
    engine.Step();
    EXPECT_TRUE(craftBtn->interactable);
    EXPECT_EQ(ui->craftItem.get(), nullptr);

    ui->CraftItem(axe, nullptr, false);
    engine.Step();
    EXPECT_FALSE(craftBtn->interactable);
    EXPECT_EQ(ui->craftItem.get(), axe);

    // The slot is released when the ordered item gains its level. The frame after it gives the
    // screen the chance to enable the button again.
    Complete(axe);
    engine.Step();
    EXPECT_EQ(axe->level, 1);
    EXPECT_TRUE(craftBtn->interactable);
    EXPECT_EQ(ui->craftItem.get(), nullptr);
}

TEST_F(CraftButton, AnOrderClosesTheOpenPanelWhenAsked) {
    BeginScreen();
    SimpleCraftItem* axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 2)});
    End();
    ExpectLogged("no survivor in the scene");
    PressCraftButton();
    ui->CraftItem(axe, nullptr, true);
    EXPECT_FALSE(craftPanel->activeSelf());
    EXPECT_EQ(ui->craftItem.get(), axe);
}

// ---------------------------------------------------------------- the train truck

struct TruckTapCase {
    ResourceType inCraft;  ///< none: nothing ordered
    bool opens;
};

class TrainTruckTap : public ScreenScene, public ::testing::WithParamInterface<TruckTapCase> {};

TEST_P(TrainTruckTap, OpensTheTrainPanelUnlessATrainPartIsBeingCrafted) {
    BeginScreen();
    // With none there is no item to create, and the null pointer stands for an empty order slot.
    SimpleCraftItem* item = GetParam().inCraft == ResourceType::none ? nullptr : Item("Part", GetParam().inCraft, {});
    End();
    // The slot is filled directly instead of through CraftItem, so no scheduler is involved and
    // only the check made on the tap is tested.
    ui->craftItem = Ref<ItemImprovement>(item);
    ui->ShowTruckTrainPanel();
    EXPECT_EQ(trainPanel->activeSelf(), GetParam().opens);
}

// The five train types must block the panel. The axe shows that an unrelated order does not, and
// none covers the case without an order.
INSTANTIATE_TEST_SUITE_P(Crafts, TrainTruckTap,
                         ::testing::Values(TruckTapCase{ResourceType::trainHeadTruck, false},
                                           TruckTapCase{ResourceType::trainTrailerFuel, false},
                                           TruckTapCase{ResourceType::trainTrailerHouse, false},
                                           TruckTapCase{ResourceType::trainFillFuel, false},
                                           TruckTapCase{ResourceType::trainFillFood, false},
                                           TruckTapCase{ResourceType::axe, true},
                                           TruckTapCase{ResourceType::none, true}),
                         [](const ::testing::TestParamInfo<TruckTapCase>& info) {
                             // The enum names become the test names, which have to be unique and
                             // free of characters other than letters, digits and underscores.
                             return std::string(EnumName(info.param.inCraft));
                         });

// ---------------------------------------------------------------- the end of the level

class EndOfLevel : public ScreenScene {
protected:
    TrainFillCraftItem* fuelFill = nullptr;
    TrainFillCraftItem* foodFill = nullptr;

    void SetUp() override {
        BeginScreen();
        fuelFill = AddItem<TrainFillCraftItem>("FuelFill", ResourceType::trainFillFuel, 0, {Need(ResourceType::fuel, 1)});
        foodFill = AddItem<TrainFillCraftItem>("FoodFill", ResourceType::trainFillFood, 0, {Need(ResourceType::food, 1)});
        End();
    }
    /// A fill loaded to the unit finishes its assembling: the level counts.
    void Finish(TrainFillCraftItem* fill) {
        // Only the two fills of this fixture are valid arguments; a pointer other than fuelFill is
        // treated as the food fill.
        const ResourceType t = fill == fuelFill ? ResourceType::fuel : ResourceType::food;
        // The price is asked for at the fill's current level, so the load is exactly enough. It
        // has to be in before Complete, which finishes the assembling.
        fill->ReceiveResource(t, mainCtx->GetCraftPrice(t, fill->SOData.get(), fill->level, fill), false);
        Complete(fill);
    }
};

TEST_F(EndOfLevel, TheFourteenthWheelAloneWaitsForAFillToFinish) {
    Stock(ResourceType::trainAccumulator, 1);
    Stock(ResourceType::trainFuelTank, 1);
    Stock(ResourceType::trainWheel, 13);
    // The food fill finishes with 13 wheels and the fuel fill still open, so this first check of
    // the level's end must fail.
    Finish(foodFill);
    EXPECT_FALSE(endPanel->activeSelf());

    Stock(ResourceType::trainWheel, 1);  // the 14th
    // Half a second of frames passes with the fuel fill still unfinished, showing that the last
    // wheel does not end the level by itself.
    Seconds(0.5);
    EXPECT_FALSE(endPanel->activeSelf());

    Finish(fuelFill);
    EXPECT_EQ(fuelFill->level, 1);
    EXPECT_TRUE(endPanel->activeSelf());
}

// The name becomes the test's suffix, and missing is the one requirement that the test leaves out.
struct MissingPartCase {
    const char* name;
    ResourceType missing;
};

class EndOfLevelMissing : public EndOfLevel, public ::testing::WithParamInterface<MissingPartCase> {};

TEST_P(EndOfLevelMissing, EveryPartIsNeeded) {
    for (ResourceType t : {ResourceType::trainAccumulator, ResourceType::trainFuelTank})
        if (t != GetParam().missing) Stock(t, 1);
    // thirteen wheels when the wheels are the missing part
    Stock(ResourceType::trainWheel, GetParam().missing == ResourceType::trainWheel ? 13.0f : 14.0f);
    if (GetParam().missing != ResourceType::trainFillFood) Finish(foodFill);
    // The fuel fill finishes last in each case because a finishing fill is what prompts the check
    // for the end. That leaves the omitted part as the reason the panel stays closed, and it is
    // why the fuel fill is not a case of its own.
    Finish(fuelFill);
    EXPECT_FALSE(endPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Parts, EndOfLevelMissing,
                         ::testing::Values(MissingPartCase{"accumulator", ResourceType::trainAccumulator},
                                           MissingPartCase{"fuelTank", ResourceType::trainFuelTank},
                                           MissingPartCase{"fourteenthWheel", ResourceType::trainWheel},
                                           MissingPartCase{"foodFill", ResourceType::trainFillFood}),
                         [](const ::testing::TestParamInfo<MissingPartCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

// ---------------------------------------------------------------- the ad wrapper

class AdAwarePanels : public ScreenScene {};

TEST_F(AdAwarePanels, TheBannerFollowsTheCraftPanelAndTheLoadButtonSkipsOneVideo) {
    BeginScreen();
    End();
    MaxSDKHandler* ads = managers.maxSdk;
    // The same call opens a closed panel and closes an open one, so the two calls here form one
    // full visit to the craft panel.
    ui->ShowHidePanel(craftPanel);
    EXPECT_TRUE(craftPanel->activeSelf());
    EXPECT_TRUE(ads->bannerShown);
    // Set by hand to stand in for the load button, which closes its panel without a video.
    ui->dontShowVideoAds = true;
    ui->ShowHidePanel(craftPanel);
    EXPECT_FALSE(craftPanel->activeSelf());
    EXPECT_FALSE(ads->bannerShown);
    EXPECT_FALSE(ui->dontShowVideoAds);  // one close only
    // a panel that does not hide the game leaves the banner alone
    ui->ShowHidePanel(endPanel);
    EXPECT_TRUE(endPanel->activeSelf());
    EXPECT_FALSE(ads->bannerShown);
}

TEST_F(AdAwarePanels, WithoutTheAdWrapperTheFourPanelsStillOpenAndClose) {
    BeginScreen();
    End();
    // The wrapper is destroyed at once, so managers.maxSdk must not be used after this. The
    // screen's own reference is then cleared as well, leaving it without a wrapper.
    scene().DestroyImmediate(managers.maxSdk->gameObject());
    ui->maxSDKHandler.reset();
    // nothing to tell about the banner, but the player's panel opens and closes
    ui->ShowHidePanel(craftPanel);
    ui->ShowTruckTrainPanel();
    EXPECT_TRUE(craftPanel->activeSelf());
    EXPECT_TRUE(trainPanel->activeSelf());
    // The train panel is still open at this point, so closing the craft panel must work with
    // another panel showing.
    ui->ShowHidePanel(craftPanel);
    EXPECT_FALSE(craftPanel->activeSelf());
    ui->ShowHidePanel(endPanel);
    EXPECT_TRUE(endPanel->activeSelf());
}

// ---------------------------------------------------------------- developer controls

TEST_F(CraftButton, InstantCraftRaisesTheLevelAtOnce) {
    // Actions are looked up by name in the global registry, so they have to be registered before
    // the first Run.
    RegisterAll();
    BeginScreen();
    // The price is 50 and nothing is stocked, so the level gained below cannot have been paid for.
    SimpleCraftItem* axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 50)});
    End();
    EXPECT_EQ(ActionRegistry::Global().Run({{"action", "craftInstantly"}, {"id", "Axe"}}, engine), "");
    Steps(2);
    EXPECT_EQ(axe->level, 1);
    EXPECT_EQ(ActionRegistry::Global().Run({{"action", "craftInstantly"}, {"id", "Nothing"}}, engine),
              "no craft item with id \"Nothing\"");
    // The speed is remembered rather than assumed. The action sets it to 10, and the direct call
    // that follows toggles it back to this value.
    const float before = mainCtx->speedMultiplayer;
    EXPECT_EQ(ActionRegistry::Global().Run({{"action", "cheatSpeed"}}, engine), "");
    EXPECT_EQ(mainCtx->speedMultiplayer, 10.0f);
    ui->SetCheatSpeed();
    EXPECT_EQ(mainCtx->speedMultiplayer, before);
}

}  // namespace
}  // namespace ash::test
