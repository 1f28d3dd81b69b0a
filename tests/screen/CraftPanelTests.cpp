// The craft panel's item rows (prices and their colours, locks, the top level), the
// floating delivery panel, and the train panels: the loading bar, a train item built once,
// the load button and the loose train-part icons.
#include <gtest/gtest.h>

#include "ads/MaxSDKHandler.h"
#include "craft/TrainFillCraftItem.h"
#include "platform/ui/Slider.h"
#include "tests/screen/ScreenTestSupport.h"
#include "ui/CraftFillerUI.h"
#include "ui/CraftItemUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/TrainCraftTaskPanelUI.h"
#include "ui/TrainItemPanelMiniUI.h"

namespace ash::test {
namespace {

// OpenPanel presses the screen's Craft button and then runs one frame, so a test reads its rows
// after both the opening and a first per-frame refresh.
class CraftRow : public ScreenScene {
protected:
    void OpenPanel() {
        PressCraftButton();
        engine.Step();
    }
};

TEST_F(CraftRow, APriceOneShortIsRedAndTheLastUnitEnablesTheOrderInTheSameFrame) {
    BeginScreen();
    SimpleCraftItem* axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 50)});
    CraftTaskPanelUI* row = Row(ResourceType::axe);
    End();
    // The computed price is pinned first, because the stock of 49 and the single unit added later
    // only mean "one short" and "just enough" if level 0 really costs 50.
    ASSERT_EQ(mainCtx->GetCraftPrice(ResourceType::buildingMaterial, axe->SOData.get(), 0, axe), 50.0f);
    Stock(ResourceType::buildingMaterial, 49);
    OpenPanel();
    EXPECT_EQ(row->resource1Count->text, "50");
    EXPECT_TRUE(row->resource1Count->gameObject()->activeSelf());
    EXPECT_FALSE(row->resource2Count->gameObject()->activeSelf());  // no parts needed
    EXPECT_EQ(row->resource1Count->color, Color::red());
    EXPECT_FALSE(row->craftBtn->interactable);
    EXPECT_EQ(row->craftUpgradeText->text, "CRAFT");

    // Stock adds to what is there: 49 + 1 = 50, and a stock equal to the price counts as enough.
    // The panel stays open, so the row has to notice the change within the next frame.
    Stock(ResourceType::buildingMaterial, 1);
    engine.Step();
    EXPECT_EQ(row->resource1Count->color, Color::white());
    EXPECT_TRUE(row->craftBtn->interactable);
}

TEST_F(CraftRow, AnItemWaitingForAnotherShowsTheLockAndTheNeed) {
    BeginScreen();
    SimpleCraftItem* farm = Item("Farm", ResourceType::farm, {Need(ResourceType::buildingMaterial, 1)}, 1);
    // The entry's 2 is one above the farm's level of 1, so it applies to the level that would be
    // ordered next. It asks for workbench level 3, and the workbench below starts at 2, one level
    // short.
    farm->SOData->needOtherResourceList.push_back({2, ResourceType::workbench, 3});
    Item("Workbench", ResourceType::workbench, {}, 2);
    CraftTaskPanelUI* row = Row(ResourceType::farm);
    End();
    // 100 stored against a price of 1 rules out a shortage, so the lock is what keeps the button
    // off.
    Stock(ResourceType::buildingMaterial, 100);
    OpenPanel();
    EXPECT_TRUE(row->maskPanel->activeSelf());
    EXPECT_EQ(row->maskPanelLevelText->text, "lv:3");
    EXPECT_EQ(row->craftUpgradeText->text, "Need: workbench 3");
    EXPECT_EQ(row->maskPanelImg->sprite, "workbenchIcon");
    EXPECT_EQ(row->maskNeedResourceText->text, "workbenchSO");  // the asset's name: it has no Name tag
    EXPECT_FALSE(row->craftBtn->interactable);
    EXPECT_EQ(row->levelText->text, "lv:1");
}

TEST_F(CraftRow, TheTopLevelKeepsTheButtonOffWhateverTheStock) {
    BeginScreen();
    SimpleCraftItem* item = Item("Workbench", ResourceType::workbench, {Need(ResourceType::buildingMaterial, 1)}, 1);
    // The item stands at level 1 and has a model child for that level only. Without a "Level 2"
    // child the row takes level 1 as the top.
    Object("Level 1", item->gameObject());
    CraftTaskPanelUI* row = Row(ResourceType::workbench);
    End();
    Stock(ResourceType::buildingMaterial, 100);
    OpenPanel();
    EXPECT_FALSE(row->craftBtn->interactable);
    Object("Level 2", item->gameObject());  // a next level model: orderable again
    // The child was added with the panel open and the stock unchanged, so this frame shows that
    // the row looks for the next model again while it is visible and not only when it opens.
    engine.Step();
    EXPECT_TRUE(row->craftBtn->interactable);
}

TEST_F(CraftRow, TheOrderButtonOrdersClosesThePanelAndReportsTheLevelAfter) {
    BeginScreen();
    SimpleCraftItem* axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 5)});
    CraftTaskPanelUI* row = Row(ResourceType::axe);
    End();
    ExpectLogged("no survivor in the scene");  // the scheduler gives the order up; the screen keeps it
    Stock(ResourceType::buildingMaterial, 10);
    OpenPanel();
    // The click must go through for the rest to mean anything, hence the assertion. The panel
    // closes and the screen takes the order within the click itself, before a frame is run.
    ASSERT_TRUE(row->craftBtn->Click());
    EXPECT_FALSE(craftPanel->activeSelf());
    EXPECT_EQ(ui->craftItem.get(), axe);
    engine.Step();
    EXPECT_FALSE(craftBtn->interactable);  // the screen's Craft button waits for the level
    // the row reported what the level after the ordered one costs
    ASSERT_EQ(ui->requaredResourcesList.size(), 1u);
    // Level index 1 is passed although the axe is still at level 0: the order for the first level
    // is running, so the row reports the step after it. Index 0 would give the price already
    // ordered.
    EXPECT_EQ(ui->requaredResourcesList[0].list[0].count,
              mainCtx->GetCraftPrice(ResourceType::buildingMaterial, axe->SOData.get(), 1, axe));
}

TEST_F(CraftRow, ARowForAnItemTheSceneLacksStaysOut) {
    BeginScreen();
    Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 5)});
    CraftTaskPanelUI* axeRow = Row(ResourceType::axe);
    // This row has no matching Item in the scene, which the screen answers by hiding it and
    // logging a message.
    CraftTaskPanelUI* garageRow = Row(ResourceType::garage);
    End();
    OpenPanel();
    EXPECT_TRUE(axeRow->gameObject()->activeSelf());
    EXPECT_FALSE(garageRow->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("no craft item of type garage in this scene; its row is hidden"));
    // only the rows of the scene's items report their needs
    PressCraftButton();
    // This press closes the panel. Opening had emptied the list, so its size comes from this close
    // alone; it would be 2 if the hidden garage row reported as well.
    ASSERT_EQ(ui->requaredResourcesList.size(), 1u);
    EXPECT_EQ(ui->requaredResourcesList[0].craftItemResource, ResourceType::axe);
}

// ---------------------------------------------------------------- the delivery panel

class DeliveryPanel : public ScreenScene {
protected:
    // Builds the smallest delivery panel the screen can copy: an items block with the two resource
    // fillers, and a timer block with the assembling slider. The result becomes the screen's
    // prefab, while the folder that receives the copies is an ordinary scene object. Call it
    // between BeginScreen and End, like the rest of the set-up.
    CraftPanelUI* MakeTemplate() {
        GameObject* t = scene().CreateTemplateObject("Delivery");
        auto* p = t->AddComponent<CraftPanelUI>();
        GameObject* items = scene().CreateTemplateObject("Items", t->transform());
        p->itemsPanel = Ref<GameObject>(items);
        GameObject* bm = scene().CreateTemplateObject("BuildingMaterial", items->transform());
        p->buildingMaterialFiller = Ref<GameObject>(bm);
        p->buildingMaterialFillerImg = Ref<Image>(scene().CreateTemplateObject("Fill", bm->transform())->AddComponent<Image>());
        p->buildingMaterialCountText = Ref<Text>(scene().CreateTemplateObject("Count", bm->transform())->AddComponent<Text>());
        GameObject* parts = scene().CreateTemplateObject("Parts", items->transform());
        // The parts filler gets no image or count text, because the axe costs no parts and the
        // test only checks that this block is hidden.
        p->partsFiller = Ref<GameObject>(parts);
        GameObject* timer = scene().CreateTemplateObject("Timer", t->transform());
        p->timerPanel = Ref<GameObject>(timer);
        p->assembleFillerImg = Ref<Slider>(scene().CreateTemplateObject("Progress", timer->transform())->AddComponent<Slider>());
        ui->craftPanelUIPrefab = Ref<GameObject>(t);
        ui->gamePanelsFolder = Ref<Transform>(Object("GamePanels")->transform());
        return p;
    }
};

TEST_F(DeliveryPanel, ShowsWholeUnitsDeliveredThenTheAssemblingAndGoesAtTheEnd) {
    BeginScreen();
    SimpleCraftItem* axe = Item("Axe", ResourceType::axe, {Need(ResourceType::buildingMaterial, 50)});
    MakeTemplate();
    End();
    ExpectLogged("no survivor in the scene");
    // The last argument tells the screen whether to close the craft panel along with the order; it
    // is false here because no panel was opened.
    ui->CraftItem(axe, nullptr, false);
    ASSERT_EQ(ui->gamePanelsFolder->childCount(), 1);
    // The panel to check is the copy the screen placed in the folder, not the template that
    // MakeTemplate returns, which takes no deliveries.
    auto* panel = ui->gamePanelsFolder->GetChild(0)->gameObject()->GetComponent<CraftPanelUI>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->buildingMaterialCountText->text, "0/50");
    EXPECT_TRUE(panel->buildingMaterialFiller->activeSelf());
    EXPECT_FALSE(panel->partsFiller->activeSelf());

    // The fraction is dropped for both the text and the bar: 12.7 delivered reads 12/50 and fills
    // 12 / 50 = 0.24, not 0.254.
    axe->ReceiveResource(ResourceType::buildingMaterial, 12.7f, false);
    EXPECT_EQ(panel->buildingMaterialCountText->text, "12/50");
    EXPECT_FLOAT_EQ(panel->buildingMaterialFillerImg->fillAmount, 12.0f / 50.0f);

    // 12.7 + 60 = 72.7 is more than the price, so the count has to stop at 50.
    axe->ReceiveResource(ResourceType::buildingMaterial, 60.0f, false);
    EXPECT_EQ(panel->buildingMaterialCountText->text, "50/50");  // never past the price

    // The assembling lasts about a second: the checks after 0.5 s find it running, and those after
    // 0.5 + 0.7 = 1.2 s find it finished. Starting it swaps the items block for the timer block at
    // once.
    axe->StartAssembling(1.0f, 1);
    EXPECT_FALSE(panel->itemsPanel->activeSelf());
    EXPECT_TRUE(panel->timerPanel->activeSelf());
    Seconds(0.5);
    // The tolerance leaves room for the slider and the timer being a frame apart. The lower bound
    // below is needed too, since two values stuck at 0 would also agree.
    EXPECT_NEAR(panel->assembleFillerImg->GetValue(), axe->craftTimer.GetTimeNormalized(), 0.03f);
    EXPECT_GT(panel->assembleFillerImg->GetValue(), 0.2f);
    Seconds(0.7);
    EXPECT_EQ(axe->level, 1);
    EXPECT_EQ(ui->gamePanelsFolder->childCount(), 0);
}

TEST_F(DeliveryPanel, TheProgressFillerShowsAPercentageAndGoesAtTheEnd) {
    BeginScreen();
    auto* filler = Object("Filler")->AddComponent<CraftFillerUI>();
    filler->fillerImg = Ref<Image>(Object("Fill", filler->gameObject())->AddComponent<Image>());
    filler->valueText = Ref<Text>(Object("Value", filler->gameObject())->AddComponent<Text>());
    End();
    filler->SetValue(0.5f);
    EXPECT_EQ(filler->valueText->text, "50%");
    EXPECT_FLOAT_EQ(filler->fillerImg->fillAmount, 0.5f);
    // The full value is still drawn as 100% within the call; the object only goes with the frame
    // that follows.
    filler->SetValue(1.0f);
    EXPECT_EQ(filler->valueText->text, "100%");
    engine.Step();
    // The filler's object no longer exists after that frame, so its pointer must not be used here.
    // The scene is asked by name instead.
    EXPECT_EQ(scene().Find("Filler"), nullptr);
}

TEST_F(DeliveryPanel, TheSimpleCraftButtonNamesWhatItWaitsForAndOrdersThroughTheScreen) {
    BeginScreen();
    SimpleCraftItem* farm = Item("Farm", ResourceType::farm, {Need(ResourceType::buildingMaterial, 1)}, 1);
    farm->SOData->needOtherResourceList.push_back({2, ResourceType::workbench, 3});
    SimpleCraftItem* workbench = Item("Workbench", ResourceType::workbench, {}, 2);
    // The button object is created inactive, so that its references and the scene's items are in
    // place before SetActive(true) makes it work out its label.
    GameObject* go = Object("FarmBtn", nullptr, false);
    auto* b = go->AddComponent<CraftItemUI>();
    b->resourceType = ResourceType::farm;
    b->button = Ref<Button>(go->AddComponent<Button>());
    // A click calls the named method on the target object, so the target has to be the object that
    // carries the CraftItemUI.
    b->button->target = Ref<GameObject>(go);
    b->button->method = "OnClickBtn";
    b->btnText = Ref<Text>(Object("Label", go)->AddComponent<Text>());
    End();
    ExpectLogged("no survivor in the scene");
    go->SetActive(true);
    // This label has no space before the level, unlike the craft panel's row, which reads "Need:
    // workbench 3".
    EXPECT_EQ(b->btnText->text, "Need: workbench3");
    EXPECT_FALSE(b->button->interactable);
    // The label is worked out on activation, so the workbench's level is raised while the object
    // is off and is picked up when it comes back on.
    go->SetActive(false);
    workbench->level = 3;
    go->SetActive(true);
    EXPECT_EQ(b->btnText->text, "Craft");
    ASSERT_TRUE(b->button->Click());
    EXPECT_EQ(ui->craftItem.get(), farm);
}

// ---------------------------------------------------------------- the train panels

class TrainPanels : public ScreenScene {
protected:
    // These pointers stay null until Build runs, so a test has to call it before using them. The
    // mini entry test sets up its own scene and leaves them alone.
    SimpleCraftItem* trailer = nullptr;
    TrainFillCraftItem* fill = nullptr;
    TrainCraftTaskPanelUI* row = nullptr;
    GameObject* helpPanel = nullptr;

    // Level 0 stands for a trailer still to be crafted, level 1 for a built one. The trailer is
    // paid for with 10 parts and its load is a separate item that takes 100 fuel, so one row draws
    // on two items.
    void Build(int trailerLevel) {
        BeginScreen();
        trailer = Item("FuelTrailer", ResourceType::trainTrailerFuel, {Need(ResourceType::parts, 10)}, trailerLevel);
        fill = AddItem<TrainFillCraftItem>("FuelFill", ResourceType::trainFillFuel, 0, {Need(ResourceType::fuel, 100)});
        GameObject* r = Object("FuelTrailerRow", trainPanel);
        row = r->AddComponent<TrainCraftTaskPanelUI>();
        // The row is told only the trailer's type, yet its bar reports the fuel fill's load, as
        // "0/100" shows.
        row->craftResourceType = ResourceType::trainTrailerFuel;
        row->isEnableUploadBtn = true;
        // Parts are shown in the second count. The trailer costs no building material, so the
        // first count is left unset.
        row->resource2Count = Ref<Text>(Object("Parts", r)->AddComponent<Text>());
        row->craftBtn = Ref<Button>(Object("CraftBtn", r)->AddComponent<Button>());
        row->craftUpgradeText = Ref<Text>(Object("Label", row->craftBtn->gameObject())->AddComponent<Text>());
        row->uploadBtn = Ref<Button>(Object("UploadBtn", r)->AddComponent<Button>());
        row->uploadBtn->target = Ref<GameObject>(r);
        row->uploadBtn->method = "OnUploadBtnPressed";
        row->uploadText = Ref<Text>(Object("Label", row->uploadBtn->gameObject())->AddComponent<Text>());
        GameObject* bar = Object("Load", r);
        row->progressBarGO = Ref<GameObject>(bar);
        row->progressBar = Ref<Image>(Object("Fill", bar)->AddComponent<Image>());
        row->progressBarText = Ref<Text>(Object("Text", bar)->AddComponent<Text>());
        helpPanel = PanelObject("HowToUpload");
        ui->howToUploadPanel = Ref<GameObject>(helpPanel);
        End();
    }
};

TEST_F(TrainPanels, ABuiltTrailerLoadsItsFillAndTheBarFollowsTheLoad) {
    Build(1);
    ui->ShowTruckTrainPanel();
    ASSERT_TRUE(trainPanel->activeSelf());
    EXPECT_EQ(row->craftUpgradeText->text, "DONE");
    EXPECT_FALSE(row->craftBtn->shown());  // a train item is crafted once
    EXPECT_TRUE(row->uploadBtn->shown());
    EXPECT_TRUE(row->progressBarGO->activeSelf());
    EXPECT_EQ(row->progressBarText->text, "0/100");

    // No frame is run between the delivery and the checks: the bar follows the load directly, 40
    // of 100 giving 0.4.
    fill->ReceiveResource(ResourceType::fuel, 40, false);
    EXPECT_FLOAT_EQ(row->progressBar->fillAmount, 0.4f);
    EXPECT_EQ(row->progressBarText->text, "40/100");
    // 40 + 60 reaches the price of 100. The full load alone turns the label to DONE and removes
    // the button, without the test finishing any assembling.
    fill->ReceiveResource(ResourceType::fuel, 60, false);
    EXPECT_EQ(row->uploadText->text, "DONE");
    EXPECT_FALSE(row->uploadBtn->shown());
}

TEST_F(TrainPanels, AnUnbuiltTrailerOffersTheCraftAndNoLoad) {
    Build(0);
    // Exactly the price, so the craft button must be enabled with nothing to spare.
    Stock(ResourceType::parts, 10);
    ui->ShowTruckTrainPanel();
    EXPECT_TRUE(row->craftBtn->shown());
    EXPECT_FALSE(row->uploadBtn->shown());
    EXPECT_FALSE(row->progressBarGO->activeSelf());
    EXPECT_EQ(row->resource2Count->text, "10");
    // Whether the button is shown is settled when the panel opens, but whether it can be pressed
    // is read after a frame.
    engine.Step();
    EXPECT_TRUE(row->craftBtn->interactable);
}

TEST_F(TrainPanels, LoadClosesTheTrainPanelWithoutAVideoAndOpensTheLoadingPanel) {
    Build(1);
    ui->ShowTruckTrainPanel();
    // The banner must be up beforehand, otherwise finding it down after the close would prove
    // nothing.
    ASSERT_TRUE(managers.maxSdk->bannerShown);
    ASSERT_TRUE(row->uploadBtn->Click());
    EXPECT_FALSE(trainPanel->activeSelf());
    EXPECT_TRUE(helpPanel->activeSelf());
    EXPECT_FALSE(managers.maxSdk->bannerShown);
    EXPECT_FALSE(ui->dontShowVideoAds);  // used up by this close
}

TEST_F(TrainPanels, TheMiniEntryAndTheWheelCounter) {
    BeginScreen();
    auto* fuelFill = AddItem<TrainFillCraftItem>("FuelFill", ResourceType::trainFillFuel, 0, {Need(ResourceType::fuel, 1)});
    auto* entry = Object("Entry")->AddComponent<TrainItemPanelMiniUI>();
    entry->resourceType = ResourceType::trainFillFuel;
    entry->buildStatusText = Ref<Text>(Object("Status", entry->gameObject())->AddComponent<Text>());
    auto* icons = Object("Parts")->AddComponent<TruckPartsIconsPanelUI>();
    icons->wheelIcon = Ref<Image>(Object("Wheel", icons->gameObject())->AddComponent<Image>());
    icons->wheelCountText = Ref<Text>(Object("WheelCount", icons->gameObject())->AddComponent<Text>());
    End();
    EXPECT_EQ(entry->buildStatusText->text, "");
    fuelFill->ReceiveResource(ResourceType::fuel, 1, false);
    Complete(fuelFill);
    // The literal has to match the entry's own spelling letter for letter.
    EXPECT_EQ(entry->buildStatusText->text, "Builded");

    EXPECT_EQ(icons->wheelIcon->sprite, "");
    Stock(ResourceType::trainWheel, 1);
    EXPECT_EQ(icons->wheelIcon->sprite, "trainWheelIcon");
    // Stock adds, so 1 + 4 gives 5. The 14 is the full set of wheels that the end of the level
    // also asks for.
    Stock(ResourceType::trainWheel, 4);
    EXPECT_EQ(icons->wheelCountText->text, "5/14");
}

}  // namespace
}  // namespace ash::test
