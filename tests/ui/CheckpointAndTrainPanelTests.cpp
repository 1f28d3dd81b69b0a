// The demo's checkpoint market, train loading panel and airdrop offer, used the way the
// player does: the market opened by a tap on the checkpoint, its sliders priced against
// the goods template's exchange rates, a purchase paid from the storage; the loading
// panel's slider bounded by what the filling lacks and the storage holds; the offer
// showing the crate's contents and answered by its controls.
#include <gtest/gtest.h>

#include "ads/AdsHandler.h"
#include "craft/AbstractStorage.h"
#include "craft/KPP.h"
#include "craft/TrainFillCraftItem.h"
#include "producers/CreatableResource.h"
#include "producers/KPPResourceProducer.h"
#include "tests/ui/PanelTestSupport.h"
#include "ui/AirPlanePanelUI.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/KPPUI.h"
#include "ui/PanelFormat.h"
#include "ui/UI.h"

namespace ash::test {
namespace {

float Fuel(DemoScreen& d) {
    return d.Get<AbstractStorage>("Craft/FuelStorage")->GetStorageFillingSpace(ResourceType::fuel);
}

TEST(CheckpointMarket, OpensOnATapPricesTheChoiceAndSellsForFuel) {
    DemoScreen d;
    d.Step(0.5);
    d.engine->MakeCurrent();
    d.Get<AbstractStorage>("Craft/FuelStorage")->ReceiveResource(ResourceType::fuel, 6, false);
    ASSERT_EQ(d.Act({{"action", "alignCamera"}, {"target", {10, 0, -8}}}), "");
    d.Step(1.5);
    GameObject* market = d.Go("ExpeditionScreen/KPPPanel");
    ASSERT_FALSE(market->activeSelf());
    // the world tap on the checkpoint's booth opens its market
    ASSERT_EQ(d.Tap("Craft/KPP/Booth"), "");
    ASSERT_TRUE(market->activeSelf());
    KPPUI* ui = market->GetComponent<KPPUI>();
    EXPECT_EQ(ui->titleText->text, "Checkpoint");
    EXPECT_EQ(ui->bmSliderText->text, "0/20");
    EXPECT_EQ(ui->pSliderText->text, "0/10");
    EXPECT_FALSE(ui->foodBuyBtn->interactable);
    EXPECT_FALSE(ui->fuelBuyBtn->interactable);

    // 7 materials and 3 parts: food ceil(10 × 0.25) = 3, fuel 10 × 0.5 = 5
    ASSERT_EQ(d.Act({{"action", "slider"}, {"object", "ExpeditionScreen/KPPPanel/BMSlider"}, {"value", 7}}), "");
    ASSERT_EQ(d.Act({{"action", "slider"}, {"object", "ExpeditionScreen/KPPPanel/PSlider"}, {"value", 3}}), "");
    EXPECT_EQ(ui->bmSliderText->text, "7/20");
    EXPECT_EQ(ui->foodPrice, 3.0f);
    EXPECT_EQ(ui->fuelPrice, 5.0f);
    EXPECT_EQ(ui->foodPriceText->text, "3");
    EXPECT_FALSE(ui->foodBuyBtn->interactable);  // no food in the storages
    EXPECT_TRUE(ui->fuelBuyBtn->interactable);   // 6 fuel held
    EXPECT_FALSE(ui->OnClickFoodBuyBtn());       // and a press without the goods does nothing
    EXPECT_EQ(Fuel(d), 6.0f);

    ASSERT_EQ(d.Tap("ExpeditionScreen/KPPPanel/FuelBuyBtn"), "");
    EXPECT_EQ(Fuel(d), 1.0f);
    Transform* spawn = d.Go("Craft/KPP/Spawn")->transform();
    ASSERT_EQ(spawn->childCount(), 1);
    auto* pile = spawn->GetChild(0)->gameObject()->GetComponent<CreatableResource>();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->GetRemainResourceCount(ResourceType::buildingMaterial), 7.0f);
    EXPECT_EQ(pile->GetRemainResourceCount(ResourceType::parts), 3.0f);
    // the sliders are back at 0 at once; the goods hand the amounts over and the maxima
    // follow 0.1 s later
    EXPECT_EQ(ui->bmSlider->GetValue(), 0.0f);
    EXPECT_EQ(ui->fuelPrice, 0.0f);
    EXPECT_FALSE(ui->fuelBuyBtn->interactable);
    d.Step(0.2);
    EXPECT_EQ(ui->bmSliderText->text, "0/13");
    EXPECT_EQ(ui->pSliderText->text, "0/7");
    // the status icon shows the goods left
    EXPECT_EQ(d.Get<Text>("ExpeditionScreen/HUD/KPPHelpIcon/BMCount")->text, "13/20");
    EXPECT_EQ(d.Get<Text>("ExpeditionScreen/HUD/KPPHelpIcon/PCount")->text, "7/10");
    EXPECT_FLOAT_EQ(d.Get<Image>("ExpeditionScreen/HUD/KPPHelpIcon/BMBar/Fill")->fillAmount, 13.0f / 20.0f);
    // a label written over by something else shows the goods again at the next frame
    d.Get<Text>("ExpeditionScreen/HUD/KPPHelpIcon/PCount")->text = "stale";
    d.Step(0.05);
    EXPECT_EQ(d.Get<Text>("ExpeditionScreen/HUD/KPPHelpIcon/PCount")->text, "7/10");
    // the goods refill what was bought: one unit per 20 s period
    EXPECT_TRUE(ui->recoveryTimeText->gameObject()->activeSelf());
    EXPECT_TRUE(ui->recoveryTimeText1->gameObject()->activeSelf());
    EXPECT_EQ(ui->recoveryTimeText->text, "+0.05/sec");

    // the shortcut plays the same controls: food cannot pay here
    const std::string err = d.Act({{"action", "tradeAtCheckpoint"}, {"object", "Craft/KPP"}, {"buildingMaterial", 1}, {"pay", "food"}});
    EXPECT_NE(err.find("food buy button cannot be pressed"), std::string::npos) << err;
    EXPECT_NE(d.Act({{"action", "tradeAtCheckpoint"}, {"object", "Craft/KPP"}, {"buildingMaterial", 14}, {"pay", "fuel"}}), "");
}

struct LoadCase {
    float received;  ///< fuel the filling already has (it needs 100)
    float stock;     ///< fuel in the storage
    float expectedMax;
};

class TrainLoading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TrainLoading, TheSliderGoesUpToWhatTheFillingLacksWithinTheStock) {
    const LoadCase& c = GetParam();
    DemoScreen d;
    d.Step(0.5);
    d.engine->MakeCurrent();
    GameObject* fill = d.Go("Craft/TrainFillFuel");
    if (c.received > 0) fill->GetComponent<TrainFillCraftItem>()->ReceiveResource(ResourceType::fuel, c.received, false);
    if (c.stock > 0) d.Get<AbstractStorage>("Craft/FuelStorage")->ReceiveResource(ResourceType::fuel, c.stock, false);
    UI* ui = d.Get<UI>("Managers");
    auto* panel = ui->howToUploadPanel->GetComponent<HowToUploadPanelUI>();
    ui->howToUploadPanel->SetActive(true);
    panel->SetParameters(fill, fill->transform());
    EXPECT_EQ(panel->fuelSlider->maxValue, c.expectedMax);
    EXPECT_FALSE(panel->foodSlider->shown());  // the fuel filling takes no food
    EXPECT_TRUE(panel->fuelSlider->shown());
    EXPECT_FALSE(panel->okBtn->interactable);
}

INSTANTIATE_TEST_SUITE_P(Fillings, TrainLoading,
                         ::testing::Values(LoadCase{60, 6, 6},     // the stock holds it back
                                           LoadCase{97, 6, 3},     // the filling lacks 3
                                           LoadCase{100, 6, 0},    // full
                                           LoadCase{0, 0, 0}));    // nothing to load

TEST(TrainLoading, TheShortcutOrdersTheDeliveryThroughTheSliderAndOK) {
    DemoScreen d;
    d.Step(0.5);
    d.engine->MakeCurrent();
    d.Get<AbstractStorage>("Craft/FuelStorage")->ReceiveResource(ResourceType::fuel, 6, false);
    UI* ui = d.Get<UI>("Managers");
    auto* fill = d.Get<TrainFillCraftItem>("Craft/TrainFillFuel");
    // more than the storage holds: refused, the panel closes, nothing is ordered
    EXPECT_NE(d.Act({{"action", "loadTrain"}, {"object", "Craft/TrainFillFuel"}, {"fuel", 7}}).find("fuel slider"), std::string::npos);
    EXPECT_FALSE(ui->howToUploadPanel->activeSelf());
    EXPECT_FALSE(fill->isInImproveProgress);

    ASSERT_EQ(d.Act({{"action", "loadTrain"}, {"object", "Craft/TrainFillFuel"}, {"fuel", 4}}), "");
    EXPECT_FALSE(ui->howToUploadPanel->activeSelf());
    EXPECT_TRUE(fill->isInImproveProgress);
    EXPECT_EQ(ui->craftItem.get(), fill);
    // while the filling is being loaded a tap on the train truck opens no craft panel
    ui->truckTrainCraftPanel = Ref<GameObject>(d.e().scene().CreateObject("TrainCraftPanel"));
    ui->truckTrainCraftPanel->SetActive(false);
    ui->ShowTruckTrainPanel();
    EXPECT_FALSE(ui->truckTrainCraftPanel->activeSelf());
}

TEST(AirdropOffer, ShowsTheCrateAndIsAnsweredByItsControls) {
    DemoScreen d;
    d.Step(1.0);
    AdsHandler* ads = d.Get<AdsHandler>("Managers");
    d.engine->MakeCurrent();
    ads->OnClickAirdropBtn();  // what the world tap on the plane does
    d.Step(0.1);
    GameObject* offer = d.Go("ExpeditionScreen/AirPlanePanel");
    ASSERT_TRUE(offer->activeSelf());
    IAirdropExtension* crate = ads->lastAirdrop.get();
    ASSERT_NE(crate, nullptr);
    auto* panel = offer->GetComponent<AirPlanePanelUI>();
    const struct {
        Ref<GameObject>& row;
        Ref<Text>& count;
        ResourceType type;
    } rows[] = {{panel->buildingMaterialsFiller, panel->buildingMaterialsCountText, ResourceType::buildingMaterial},
                {panel->partsFiller, panel->partsCountText, ResourceType::parts},
                {panel->fuelFiller, panel->fuelCountText, ResourceType::fuel}};
    for (const auto& r : rows) {
        const float held = crate->GetRemainResourceCount(r.type);
        EXPECT_EQ(r.row->activeSelf(), held > 0) << ToString(r.type);
        EXPECT_EQ(r.count->text, FormatNumber(held)) << ToString(r.type);
    }
    ASSERT_EQ(d.Act({{"action", "answerAirdrop"}, {"accept", true}}), "");
    d.Step(0.1);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(crate->GetTransform()->gameObject()->activeSelf());  // the crate falls
    EXPECT_NE(d.Act({{"action", "answerAirdrop"}, {"accept", true}}), "");  // nothing on offer now
}

}  // namespace
}  // namespace ash::test
