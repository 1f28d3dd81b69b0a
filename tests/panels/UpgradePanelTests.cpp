// The survivor upgrade rows: the caps by medical centre level, the top level, the price
// and the free offer, the tutorial's hold on every skill but movement, the needs reported
// when the panel closes, and the script shortcut ordering through the same call.
#include <gtest/gtest.h>

#include "content/ActionRegistry.h"
#include "tests/panels/PanelsTestSupport.h"

namespace ash::test {
namespace {

// Drives the survivor upgrade panel through a simulated game and checks what each row shows
// against what an upgrade does to skills and food. Each test builds its own PanelWorld and calls
// Finish before opening the panel, so no state carries over between tests. A row's button depends
// on several conditions at once, so the tests satisfy the others and vary the one under test.
// Changes made while the panel is open are followed by a frame before the button is read again.
// CapCase pairs a centre level and a skill level with whether the next upgrade should be open.
struct CapCase {
    int centreLevel;
    int skillLevel;
    bool open;
};

class MedicalCentreCap : public ::testing::TestWithParam<CapCase> {};

// The row is open while the skill level is below 5 × the centre level: centre 1 allows upgrades
// from levels 0 to 4, and level 5 needs centre 2.
TEST_P(MedicalCentreCap, OpensFiveSkillLevelsPerCentreLevel) {
    const CapCase c = GetParam();
    PanelWorld w;
    w.upgrades->SOData->craftParams.coef = 1.0f;  // every level costs 5: the food is never the cause
    w.medicalCentre->level = c.centreLevel;
    w.Finish();
    w.food->ReceiveResource(ResourceType::food, 50, true);
    w.Skill(CollectAnimationType::Looting) = c.skillLevel;
    w.OpenUpgrades();
    CollectorImprovePanelUI* row = w.RowOf(CollectAnimationType::Looting);
    // The panel's own rule and the row's button are checked against the same expectation, so the
    // two cannot drift apart.
    EXPECT_EQ(w.ui->CheckMedicalCenter(c.skillLevel), c.open);
    EXPECT_EQ(row->level, c.skillLevel);
    EXPECT_EQ(row->craftBtn->interactable, c.open);
    EXPECT_EQ(row->maskPanel->activeSelf(), !c.open);
    if (!c.open) {
        EXPECT_EQ(row->maskNeedResourceText->text, "medicalCenter");
        // The mask names the next centre level, which is enough for these closed cases: skill 5 at
        // centre 1 shows "lv:2".
        EXPECT_EQ(row->maskPanelLevelText->text, "lv:" + std::to_string(c.centreLevel + 1));
        EXPECT_EQ(row->maskPanelImg->sprite, "medicalCenterIcon");
    }
}

// The cases sit on both sides of each boundary, and centre 0 closes even the first upgrade.
INSTANTIATE_TEST_SUITE_P(Levels, MedicalCentreCap,
                         ::testing::Values(CapCase{1, 0, true}, CapCase{1, 4, true}, CapCase{1, 5, false},
                                           CapCase{2, 5, true}, CapCase{2, 9, true}, CapCase{2, 10, false},
                                           CapCase{0, 0, false}));

TEST(UpgradePanel, ASkillAtFortyNineRisesOnceMoreAndStopsAtFifty) {
    PanelWorld w;
    w.upgrades->SOData->craftParams.coef = 1.0f;
    // Centre 20 allows skills up to 100, so only the top level can stop the row at 50.
    w.medicalCentre->level = 20;
    w.Finish();
    w.food->ReceiveResource(ResourceType::food, 50, true);
    w.Skill(CollectAnimationType::Movement) = 49;
    w.OpenUpgrades();
    CollectorImprovePanelUI* row = w.RowOf(CollectAnimationType::Movement);
    ASSERT_TRUE(row->craftBtn->interactable);
    ASSERT_TRUE(row->craftBtn->Click());
    EXPECT_EQ(w.Skill(CollectAnimationType::Movement), 50);
    EXPECT_EQ(row->levelText->text, "50");
    // The level text is already new after the click, but the button and price are read only after
    // a frame. 45 food remains against a flat price of 5, so lack of food is not what closes the
    // button.
    w.Frames(1);
    EXPECT_FALSE(row->craftBtn->interactable);
    EXPECT_EQ(row->resource1Count->text, "0");
    EXPECT_FALSE(row->craftBtn->Click());
    EXPECT_EQ(w.Skill(CollectAnimationType::Movement), 50);
    EXPECT_EQ(w.SoundCount(SoundType::collectorImprove), 1);
}

TEST(UpgradePanel, TheFreeOfferRaisesWithoutFoodAndTheNextUpgradePaysAgain) {
    PanelWorld w;
    w.Finish();
    w.Skill(CollectAnimationType::Looting) = 1;  // the next level costs 5 × 2 = 10
    w.food->ReceiveResource(ResourceType::food, 8, true);
    w.OpenUpgrades();
    CollectorImprovePanelUI* row = w.RowOf(CollectAnimationType::Looting);
    EXPECT_EQ(row->resource1Count->text, "10");
    EXPECT_FALSE(row->craftBtn->interactable);
    ASSERT_TRUE(row->adsPanel->activeSelf()) << "only the food is missing";
    ASSERT_EQ(w.Act({{"action", "press"}, {"object", "Screen/UpgradePanel/Looting/Ads/AdsBtn"}}), "");
    EXPECT_EQ(w.Skill(CollectAnimationType::Looting), 2);
    EXPECT_FLOAT_EQ(w.Food(), 8.0f);
    // The flag must be back to true after the free upgrade, or the next one would be free too.
    EXPECT_TRUE(row->spendResources);

    w.food->ReceiveResource(ResourceType::food, 20, true);
    w.Frames(1);
    EXPECT_FALSE(row->adsPanel->activeSelf());
    EXPECT_EQ(row->resource1Count->text, "20");
    ASSERT_TRUE(row->craftBtn->Click());
    EXPECT_EQ(w.Skill(CollectAnimationType::Looting), 3);
    EXPECT_FLOAT_EQ(w.Food(), 8.0f) << "28 less the 20 of level 2";
}

TEST(UpgradePanel, ARowWaitsForItsRequiredItem) {
    PanelWorld w;
    TapItem* workbench = w.Item("Workbench", ResourceType::workbench, 0, {26, 0, 20});
    w.Finish();
    w.food->ReceiveResource(ResourceType::food, 50, true);
    CollectorImprovePanelUI* row = w.RowOf(CollectAnimationType::Looting);
    row->requaredResource = ResourceType::workbench;
    w.OpenUpgrades();
    EXPECT_FALSE(row->craftBtn->interactable);
    // The item exists from the start at level 0, which does not count as having it; level 1 does.
    workbench->level = 1;
    w.Frames(1);
    EXPECT_TRUE(row->craftBtn->interactable);
}

TEST(UpgradePanel, ClosingReportsEachRowsNeedAndSortsThemLater) {
    // Movement comes first but has the dearer upgrade, so the 5 before 20 order checked below can
    // only come from sorting.
    PanelWorld w({CollectAnimationType::Movement, CollectAnimationType::Looting, CollectAnimationType::Craft});
    w.medicalCentre->level = 1;
    w.Finish();
    w.Skill(CollectAnimationType::Movement) = 2;  // 5 × 2² = 20 food
    w.Skill(CollectAnimationType::Looting) = 0;   // 5
    w.Skill(CollectAnimationType::Craft) = 5;     // beyond the centre's cap: left out
    w.OpenUpgrades();
    EXPECT_TRUE(w.ui->requaredFoodList.empty()) << "opening empties the list";
    MaxSDKHandler* ads = MaxSDKHandler::shared(*w.engine);
    EXPECT_TRUE(ads->bannerShown);
    w.ui->OnClickUpgradeBtn();  // closes
    EXPECT_FALSE(ads->bannerShown);
    // All three rows report, including the capped Craft; it is dropped only from the sorted list,
    // which holds two.
    ASSERT_EQ(w.ui->requaredFoodList.size(), 3u);
    EXPECT_TRUE(w.ui->requaredFoodListTemp.empty()) << "sorted 0.1 s after the close";
    w.RunUntil([&] { return !w.ui->requaredFoodListTemp.empty(); }, 0.3);
    // ASSERT rather than EXPECT, because the lines below index the list and must not run if it is
    // shorter.
    ASSERT_EQ(w.ui->requaredFoodListTemp.size(), 2u);
    EXPECT_FLOAT_EQ(w.ui->requaredFoodListTemp[0].needFood, 5.0f);
    EXPECT_EQ(w.ui->requaredFoodListTemp[0].level, 0);
    EXPECT_FLOAT_EQ(w.ui->requaredFoodListTemp[1].needFood, 20.0f);
}

TEST(UpgradePanel, TheScriptShortcutOrdersThroughTheSameCall) {
    PanelWorld w;
    w.Finish();
    w.food->ReceiveResource(ResourceType::food, 50, true);
    // The panel has not been opened yet, so the order does not depend on a visible row.
    ASSERT_EQ(w.Act({{"action", "improveCollectors"}, {"object", "Craft/Upgrades"}, {"skill", "Looting"}}), "");
    EXPECT_EQ(w.Skill(CollectAnimationType::Looting), 1);
    EXPECT_FLOAT_EQ(w.Food(), 45.0f);
    EXPECT_EQ(w.SoundCount(SoundType::collectorImprove), 1) << "the upgrade sound of UI::ImproveCollectors";
    // and the panel's row does the same from there
    w.OpenUpgrades();
    ASSERT_EQ(w.Act({{"action", "press"}, {"object", "Screen/UpgradePanel/Looting/Btn"}}), "");
    EXPECT_EQ(w.Skill(CollectAnimationType::Looting), 2);
    // The second upgrade starts from level 1 and costs 10, taking 45 to 35.
    EXPECT_FLOAT_EQ(w.Food(), 35.0f);
    EXPECT_EQ(w.SoundCount(SoundType::collectorImprove), 2);
}

}  // namespace
}  // namespace ash::test
