// The tip steps on the demo level: what each kind shows when its step starts, what ends
// it, and what it takes away. The tips live on a small test screen: a canvas with a tips
// folder, a mask, a button, a craft panel, and a tip template (bubble with its text and icon) and a
// pointer template.
#include <gtest/gtest.h>

#include "core/Main.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenView.h"
#include "platform/ui/Text.h"
#include "tests/support/LogClaims.h"
#include "tests/tutorial/TutorialTestSupport.h"
#include "tutorial/ShowTipForSceneObjClickTutorial.h"
#include "core/vocabulary/ITutorialCraftRow.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/FindNewResourcePanelUI.h"
#include "ui/UI.h"

namespace ash::test {
namespace {

// The child names matter, because the tests look up "Bubble/Text" and "Bubble/Image Mask/Icon" by
// path. The text is deliberately not empty, so a tip whose part gives no text can be told from one
// whose text was cleared.
nlohmann::json TipTemplate() {
    return nlohmann::json::parse(R"({"name": "Tip", "children": [
        {"name": "Bubble", "children": [
            {"name": "Text", "components": [{"type": "Text", "fields": {"text": "template text"}}]},
            {"name": "Image Mask", "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]}]})");
}

// It has no Bubble/Text, so TipText would answer "(no tip)" for a tip made from it.
nlohmann::json PointerTemplate() {
    return nlohmann::json::parse(R"({"name": "Pointer", "children": [{"name": "Arrow", "components": [{"type": "Image"}]}]})");
}

// Tips starts without children and Mask starts inactive, so what the tests later find there was
// put or switched on during the test. CraftPanel is empty as well; the craft-button test adds its
// own rows.
nlohmann::json TipScreen() {
    return nlohmann::json::parse(R"({"name": "TipScreen", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9}}],
        "children": [{"name": "Tips"},
                     {"name": "Mask", "active": false},
                     {"name": "Btn", "components": [{"type": "Button"}]},
                     {"name": "CraftPanel"}]})");
}

/// The demo level with one tip module and its steps, the test screen and templates.
struct TipTown : TutorialTown {
    TipTown(nlohmann::json modules, nlohmann::json steps)
        : TutorialTown(std::move(modules), std::move(steps), {}, nlohmann::json::array({TipTemplate(), PointerTemplate()}),
                       nlohmann::json::array({TipScreen()}),
                       {std::filesystem::path(ASHGROVE_SOURCE_DIR) / "tests/tutorial/data/tip-test-terms.json"}) {}

    Transform* Tips() const { return Find("TipScreen/Tips")->transform(); }
    // Every direct child is counted, not just bubbles: the copy of a masked button and an object a
    // test puts there itself count too.
    int TipCount() const { return Tips()->childCount(); }
    /// The text of the first tip in the folder.
    std::string TipText() const {
        Transform* t = Tips()->childCount() ? Tips()->GetChild(0)->Find("Bubble/Text") : nullptr;
        return t ? t->gameObject()->GetComponent<Text>()->text : "(no tip)";
    }
    // Reads the mask's own flag, not whether its parents are active.
    bool MaskOn() const { return Find("TipScreen/Mask")->activeSelf(); }
    // Hands the object straight to the runner, with no input or raycast in between. The path must
    // exist, since the result of Find is used unchecked.
    void Signal(const std::string& path) { runner()->SignalCurrentStep(Find(path)->transform()); }
};

// Accepts an object or an array. A lone object passed as the parts of a module is turned into a
// list of one by Module, so both spellings work.
nlohmann::json Fields(const std::string& json) { return nlohmann::json::parse(json); }

/// A craft panel row as the craft-button tip sees it.
class TestCraftRow : public Behaviour, public ITutorialCraftRow {
    ASH_COMPONENT(TestCraftRow)
public:
    // Set by the test after the row is created; the tip finds its row by comparing this with its
    // tipTarget.
    ResourceType type = ResourceType::none;
    // Empty while no step is bound to the row. The tests read it as a flag for the binding and
    // call it to stand for a press of the craft button.
    std::function<void()> actionTutorial;
    ResourceType GetCraftResourceType() const override { return type; }
    void SetActionTutorial(std::function<void()> action) override { actionTutorial = std::move(action); }
};

// The press that is already down when the step starts must not count, or the tip would vanish
// before the player has read it. Four frames let the first tap run out completely; the step must
// still be at 0, and only the second tap moves it on.
TEST(TipSteps, ClickAnywhereStartedInTheFrameOfAPressWaitsForTheNextPress) {
    TipTown town({Module("Anywhere", "ShowTipClickAnywhereTutorial",
                         Fields(R"({"id": 4101, "tipPrefab": "template:Tip", "tipText": "own text", "posCorrection": [0, 40, 0]})"),
                         Fields(R"({"tipsFolder": "TipScreen/Tips", "tutorialMaskPanel": "TipScreen/Mask"})"))},
                 {Step("Anywhere", 4101)});
    // the finger goes down in the first frame, where the step starts
    town.engine->GetSystem<InputSystem>().QueueTap({100, 100});
    town.Frames(4);
    EXPECT_EQ(town.step(), 0);
    ASSERT_EQ(town.TipCount(), 1);
    EXPECT_TRUE(town.MaskOn());
    EXPECT_EQ(town.TipText(), "Tap the box") << "the localized term tutorial_4101 wins over the part's text";
    EXPECT_FLOAT_EQ(town.Tips()->GetChild(0)->localPosition().y, 40.0f);

    town.engine->GetSystem<InputSystem>().QueueTap({100, 100});
    town.Frames(2);
    EXPECT_EQ(town.step(), 1);
    // The index moves first; the tip and the mask are checked one frame later, when their removal
    // has taken effect.
    town.Frames(1);
    EXPECT_EQ(town.TipCount(), 0);
    EXPECT_FALSE(town.MaskOn());
}

// The stock is approached from below: 4 of the 5 food leaves the step waiting, and one more ends
// it at the next poll. Both parts hold the same button, so it must still be disabled when the
// second step takes over.
TEST(TipSteps, UnactiveButtonStaysDisabledUntilEveryResourceIsStored) {
    TipTown town({Module("Hold", "ShowTipUnactiveBtnTutorial",
                         Fields(R"([{"id": 4201, "tipPrefab": "template:Tip", "tipText": "wait", "unactiveBtn": "TipScreen/Btn",
                                     "needResourcesList": [{"resourceType": "food", "count": 5}]},
                                    {"id": 4202, "tipPrefab": "template:Tip", "unactiveBtn": "TipScreen/Btn"}])"),
                         Fields(R"({"tipsFolder": "TipScreen/Tips"})"))},
                 {Step("Hold", 4201), Step("Hold", 4202)});
    // The button is held as a plain pointer for the whole test, which works because the step only
    // switches interactable and never replaces the object.
    Button* btn = town.Find("TipScreen/Btn")->GetComponent<Button>();
    town.Frames(5);
    EXPECT_EQ(town.step(), 0);
    EXPECT_FALSE(btn->interactable);
    EXPECT_EQ(town.TipText(), "wait") << "no term tutorial_4201: the part's own text";
    ASSERT_EQ(town.Act({{"action", "receive"}, {"object", "Craft/FoodStorage"}, {"resource", "food"}, {"count", 4}}), "");
    town.Frames(3);
    EXPECT_EQ(town.step(), 0) << "4 of 5 food";
    ASSERT_EQ(town.Act({{"action", "receive"}, {"object", "Craft/FoodStorage"}, {"resource", "food"}, {"count", 1}}), "");
    town.Frames(1);
    EXPECT_EQ(town.step(), 1);
    // the second part needs nothing: it ends at its first poll and gives the button back
    EXPECT_FALSE(btn->interactable);
    // The second part has no needResourcesList, so a single frame both ends it and makes the
    // button usable again.
    town.Frames(1);
    EXPECT_EQ(town.step(), 2);
    EXPECT_TRUE(btn->interactable);
    town.Frames(1);
    EXPECT_EQ(town.TipCount(), 0);
}

// Two conditions must hold at the moment of the tap: the 3 parts are in stock and the tapped
// object is World/Box. An early tap is not remembered, so the sequence is tap, stock, wrong tap,
// right tap, and the last of these alone ends the step.
TEST(TipSteps, UntilSceneObjClickLosesATapWhileResourcesAreMissing) {
    TipTown town({Module("Until", "ShowTipUntilSceneObjClickTutorial",
                         Fields(R"([{"id": 4301, "tipPrefab": "template:Tip", "tipTarget": "World/Box",
                                     "needResourcesList": [{"resourceType": "parts", "count": 3}]}])"),
                         Fields(R"({"tipsFolder": "TipScreen/Tips"})"))},
                 {Step("Until", 4301)});
    town.Frames(2);
    EXPECT_EQ(town.TipText(), "template text") << "an empty tipText leaves the template's text";
    town.Signal("World/Box");
    town.Frames(3);
    EXPECT_EQ(town.step(), 0) << "no parts yet: the tap is lost";
    ASSERT_EQ(town.Act({{"action", "receive"}, {"object", "Craft/PartsStorage"}, {"resource", "parts"}, {"count", 3}}), "");
    town.Frames(2);
    EXPECT_EQ(town.step(), 0) << "the stock alone does not end it";
    town.Signal("World/Tree");
    town.Frames(2);
    EXPECT_EQ(town.step(), 0) << "a tap on another object";
    town.Signal("World/Box");
    town.Frames(2);
    EXPECT_EQ(town.step(), 1);
    EXPECT_EQ(town.TipCount(), 0);
}

// The two parts cover the two ways out: the first ends when UI's craftItem is the item it names,
// the second when its target is signalled.
TEST(TipSteps, ShowTipEndsWithoutAPressWhenTheOrderedCraftIsItsItem) {
    TipTown town({Module("Tip", "ShowTipTutorial",
                         Fields(R"([{"id": 4401, "tipPrefab": "template:Tip", "resourceType": "axe", "tipTarget": "TipScreen/Btn",
                                     "posCorrection": [0, 50, 0], "applyMaskPanel": true, "tutorialMaskPanel": "TipScreen/Mask"},
                                    {"id": 4402, "tipPrefab": "template:Tip", "resourceType": "crowbar", "tipTarget": "TipScreen/Btn"}])"),
                         Fields(R"({"tipsFolder": "TipScreen/Tips"})"))},
                 {Step("Tip", 4401), Step("Tip", 4402)});
    town.Frames(1);
    EXPECT_EQ(town.TipCount(), 0) << "the tip comes 0.1 s after the start";
    // The result is not checked here because the count is asserted right after. Half a second
    // leaves ample room for the 0.1 s delay.
    town.RunUntil([&] { return town.TipCount() == 2; }, 0.5);
    // the tip and the copy of the button above the mask
    ASSERT_EQ(town.TipCount(), 2);
    EXPECT_TRUE(town.MaskOn());
    Transform* tip = town.Tips()->GetChild(0);
    // The height is the button's own plus the 50 of posCorrection, measured in world position
    // because the tip and the button have different parents.
    EXPECT_NEAR(tip->position().y, town.Find("TipScreen/Btn")->transform()->position().y + 50.0f, 1e-3);
    // the item's icon from the demo's icon table
    EXPECT_EQ(tip->Find("Bubble/Image Mask/Icon")->gameObject()->GetComponent<Image>()->sprite, "icon_axe");
    // The second child carries a Button, which shows that it is the copy of the target and not
    // another tip.
    EXPECT_NE(town.Tips()->GetChild(1)->gameObject()->GetComponent<Button>(), nullptr);
    EXPECT_EQ(town.step(), 0);

    // Setting craftItem directly stands for the order. No signal is sent, so the item alone has to
    // end the step.
    UI::shared(*town.engine)->craftItem = town.Item("Craft/Axe");
    town.Frames(1);
    EXPECT_EQ(town.step(), 1);
    town.Frames(1);
    EXPECT_EQ(town.TipCount(), 0);
    EXPECT_FALSE(town.MaskOn());

    // the second part: a press on its target (the signal naming it) ends it
    town.RunUntil([&] { return town.TipCount() == 1; }, 0.5);
    // This part has no applyMaskPanel, so one child was awaited instead of two. craftItem still
    // holds the axe, which does not match crowbar, so the step keeps waiting until its button is
    // signalled.
    town.Signal("World/Box");
    town.Frames(2);
    EXPECT_EQ(town.step(), 1);
    town.Signal("TipScreen/Btn");
    town.Frames(2);
    EXPECT_EQ(town.step(), 2);
}

// Here the prefabs belong to the module and not to the part, and the step puts up two objects, a
// pointer on the target and a tip at an offset from it.
TEST(TipSteps, PointerFollowsTheSceneObjectAndATapOnItEndsTheStep) {
    TipTown town({Module("Point", "ShowTipForSceneObjClickTutorial",
                         Fields(R"([{"id": 4501, "showTip": true, "tipText": "here", "posCorrection": [0, 120, 0],
                                     "tipTarget": "World/Box"}])"),
                         Fields(R"({"tipPrefab": "template:Tip", "pointerPrefab": "template:Pointer", "tipsFolder": "TipScreen/Tips"})"))},
                 {Step("Point", 4501)});
    town.Frames(2);
    auto* module = town.Find("Tutorial/Point")->GetComponent<ShowTipForSceneObjClickTutorial>();
    // Both must exist before they are dereferenced below.
    ASSERT_TRUE(module->pointerGO && module->tipGO);
    const Vector2 before = ScreenBoxOf(*module->pointerGO.get()).center();
    town.Find("Main Camera")->transform()->Translate({4, 0, 0});
    // The pointer is placed again during a frame, so without this step the box would still be the
    // old one.
    town.Frames(1);
    const Vector2 after = ScreenBoxOf(*module->pointerGO.get()).center();
    EXPECT_LT(after.x, before.x - 1.0f) << "the camera moved right: the object's screen point moves left";
    // The tip keeps its 120 above the pointer after the camera has moved, so the two travel
    // together and the offset is not applied a second time.
    EXPECT_NEAR(module->tipGO->transform()->position().y - module->pointerGO->transform()->position().y, 120.0f, 1e-2);
    town.Signal("World/Tree");
    town.Frames(2);
    EXPECT_EQ(town.step(), 0);
    town.Signal("World/Box");
    town.Frames(2);
    EXPECT_EQ(town.step(), 1);
    EXPECT_EQ(town.TipCount(), 0);
}

TEST(TipSteps, PopupIsDrawnAboveTheOtherTipsUntilItsSignal) {
    TipTown town({Module("Pop", "ShowTipPopupTutorial", Fields(R"([{"id": 4601, "tipPrefab": "template:Pointer"}])"),
                         Fields(R"({"tipsFolder": "TipScreen/Tips"})")),
                  Module("Other", "DelayForSignalByTagTutorial", Fields(R"([{"id": 4602}])"))},
                 {Step("Pop", 4601), Step("Other", 4602)});
    // another tip already in the folder: the pop-up goes after it
    town.engine->scene().CreateObject("Earlier", town.Tips());
    town.Frames(2);
    ASSERT_EQ(town.TipCount(), 2);
    // Later siblings are drawn over earlier ones, so index 1 of 2 puts the pop-up on top. The name
    // shows that it is an instance of the template.
    EXPECT_EQ(town.Tips()->GetChild(1)->gameObject()->name(), "Pointer(Clone)");
    town.Signal("World/Box");
    town.Frames(2);
    EXPECT_EQ(town.step(), 0) << "a signal naming an object is not its own";
    // Without an argument the signal names no object, which is the form the pop-up waits for.
    town.runner()->SignalCurrentStep();
    town.Frames(2);
    EXPECT_EQ(town.step(), 1);
    // The one child left is "Earlier": the step clears away its own tip and not the whole folder.
    EXPECT_EQ(town.TipCount(), 1);
}

TEST(TipSteps, NewResourceMessageOkEndsTheWaitingStep) {
    TipTown town({Module("Wait", "DelayForSignalByTagTutorial", Fields(R"([{"id": 4701}])"))}, {Step("Wait", 4701)});
    // The message panel is made by hand and has no link to the tutorial, so it has to reach the
    // running step through the engine's scene on its own.
    auto* msg = town.engine->scene().CreateObject("FindNewResource")->AddComponent<FindNewResourcePanelUI>();
    town.Frames(2);
    EXPECT_EQ(town.step(), 0);
    // The method is called by its name first, and the result must be true, which proves that the
    // name is registered. The call signals the current step, and the following frames take that
    // signal.
    EXPECT_TRUE(msg->CallMethod("OnClickOkBtn"));
    town.Frames(2);
    EXPECT_EQ(town.step(), 1);
    EXPECT_FALSE(town.runner()->isTutorialActive);
    msg->OnClickOkBtn();  // after the tutorial: nothing to tell
    town.Frames(1);
    EXPECT_EQ(town.step(), 1);
}

// Step 0 is ended by a real press on the upgrade button, which opens the panel and signals the
// runner in one go. The Upgrade step's tag, persMovementUpgrade, is what the rows are measured
// against: until that step has passed, the looting row stays closed.
TEST(TipSteps, UpgradeTipEndsWithTheRowsUpgradeAndOnlySpeedIsOpenBeforeIt) {
    TipTown town({Module("Open", "DelayForSceneObjClickTutorial", Fields(R"([{"id": 4801, "target": "UpgradeScreen/UpgradeBtn"}])")),
                  Module("Upgrade", "ShowTipForUpgradeBtnTutorial", Fields(R"([{"id": 4802, "tag": "persMovementUpgrade", "tipTarget": "Movement"}])"),
                         Fields(R"({"buttonsFolder": "UpgradeScreen/UpgradePanel/Rows", "tipGO": "TipScreen/Btn", "correction": [0, 90, 0]})")),
                  Module("After", "DelayForSignalByTagTutorial", Fields(R"([{"id": 4803}])"))},
                 {Step("Open", 4801), Step("Upgrade", 4802), Step("After", 4803)});
    town.Frames(2);
    const std::string rows = "UpgradeScreen/UpgradePanel/Rows/";
    ASSERT_EQ(town.Act({{"action", "press"}, {"object", "UpgradeScreen/UpgradeBtn"}}), "");
    town.Frames(2);
    ASSERT_EQ(town.step(), 1);
    auto* looting = town.Find(rows + "Looting")->GetComponent<CollectorImprovePanelUI>();
    auto* speed = town.Find(rows + "Movement")->GetComponent<CollectorImprovePanelUI>();
    // The binding is read from the row itself: tipTarget "Movement" is the name of a child of
    // buttonsFolder.
    ASSERT_TRUE(speed->actionTutorial) << "the tip is bound to the speed row";
    EXPECT_FALSE(looting->adsPanel->activeSelf()) << "looting waits for the speed upgrade step";
    EXPECT_EQ(looting->resource1Count->text, "0");
    EXPECT_TRUE(speed->adsPanel->activeSelf()) << "speed is open (only the food is missing)";
    EXPECT_NEAR(town.Find("TipScreen/Btn")->transform()->position().y, speed->transform()->position().y + 90, 1e-3);

    // the free upgrade: the skill rises, the tip ends and the panel closes
    ASSERT_EQ(town.Act({{"action", "press"}, {"object", rows + "Movement/Ads/AdsBtn"}}), "");
    // Checked before any frame has run, so the panel closes within the press itself, while the
    // step index needs the frames below.
    EXPECT_FALSE(town.Find("UpgradeScreen/UpgradePanel")->activeSelf());
    town.Frames(2);
    EXPECT_EQ(town.step(), 2);
    EXPECT_FALSE(speed->actionTutorial);
    // tipGO is an object of the scene here, not a template, and the step destroys it at its end. A
    // later step could not use TipScreen/Btn again.
    EXPECT_EQ(town.Find("TipScreen/Btn"), nullptr) << "tipGO removed";
    ASSERT_EQ(town.Act({{"action", "press"}, {"object", "UpgradeScreen/UpgradeBtn"}}), "");
    // The rows are filled anew with the panel open and the runner at step 2, past the tagged step,
    // so looting now offers its free upgrade.
    town.Frames(1);
    EXPECT_TRUE(looting->adsPanel->activeSelf()) << "past the step every skill is open";
}

TEST(TipSteps, CraftTipEndsWithTheRowsCraftAndStepsBackWhenThePanelCloses) {
    // the step before is a pop-up: its goal flag goes down when taken, so it waits again
    TipTown town({Module("Open", "ShowTipPopupTutorial", Fields(R"([{"id": 4901, "tipPrefab": "template:Pointer"}])"),
                         Fields(R"({"tipsFolder": "TipScreen/Tips"})")),
                  Module("Craft", "ShowTipForCraftBtnTutorial", Fields(R"([{"id": 4902, "tipTarget": "workbench", "applyMask": true},
                                                                          {"id": 4903, "tipTarget": "garage"}])"),
                         Fields(R"({"buttonsFolder": "TipScreen/CraftPanel", "tutorialMaskPanel": "TipScreen/Mask"})"))},
                 {Step("Open", 4901), Step("Craft", 4902), Step("Craft", 4903)});
    Scene& sc = town.engine->scene();
    GameObject* panel = town.Find("TipScreen/CraftPanel");
    // Rows are created straight under the folder named by buttonsFolder. The type is set before
    // the craft step starts, since the step picks its row by type when it binds.
    auto row = [&](const char* name, ResourceType type) {
        auto* r = sc.CreateObject(name, panel->transform())->AddComponent<TestCraftRow>();
        r->type = type;
        return r;
    };
    TestCraftRow* axe = row("Axe", ResourceType::axe);
    TestCraftRow* bench = row("Workbench", ResourceType::workbench);
    // The step watches the UI's craftPanel to notice that it was closed, so that field must name
    // the same object that holds the rows.
    UI::shared(*town.engine)->craftPanel = panel;
    town.Frames(2);
    town.runner()->SignalCurrentStep();
    town.Frames(2);
    ASSERT_EQ(town.step(), 1);
    EXPECT_TRUE(bench->actionTutorial);
    // The axe row comes first in the folder and must stay unbound, which proves that the row is
    // chosen by type and not by position.
    EXPECT_FALSE(axe->actionTutorial);
    EXPECT_TRUE(town.MaskOn());

    // the player closes the craft panel: the step before runs again, the callback goes
    panel->SetActive(false);
    // Closing the panel takes the runner from step 1 back to step 0 instead of leaving a tip on a
    // hidden panel. The callback and the mask must go as well, or a later press could end a step
    // that is no longer current.
    town.Frames(2);
    EXPECT_EQ(town.step(), 0);
    // The first start of step 0 raised no event, so the single 0 in the list comes from the step
    // back.
    EXPECT_EQ(std::count(town.started.begin(), town.started.end(), 0), 1) << "step 0 started again";
    EXPECT_FALSE(bench->actionTutorial);
    EXPECT_FALSE(town.MaskOn());

    panel->SetActive(true);
    // The panel is active again before this signal; with it closed, the craft step would fall back
    // to step 0 once more.
    town.runner()->SignalCurrentStep();
    town.Frames(2);
    ASSERT_EQ(town.step(), 1);
    // A copy of the real row would call this from its button. It only marks the goal, so frames
    // are needed before the index moves.
    bench->actionTutorial();  // its craft button was pressed
    town.Frames(2);
    EXPECT_EQ(town.step(), 2);
    EXPECT_FALSE(bench->actionTutorial);
    // no garage row: nothing bound, the step waits
    town.Frames(3);
    // The missing row neither fails the step nor skips it, unlike a part id that cannot be found:
    // the runner stays at 2.
    EXPECT_EQ(town.step(), 2);
}

}  // namespace
}  // namespace ash::test
