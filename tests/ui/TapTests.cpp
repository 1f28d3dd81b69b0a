// A finger's tap reaches what is drawn on top at its point: a control is used, a plain
// image swallows the tap, and only taps on nothing of the screen go on to the world.
#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace ash::test {
namespace {

TEST_F(ScreenTest, TapsOnTheHudReachTheirWidgetsAndOnlyEmptyScreenReachesTheWorld) {
    struct Case {
        const char* what;
        Vector2 point;
        bool worldGetsIt;
        bool panelOpens;
    };
    const Case cases[] = {
        {"the craft button opens the craft panel", {240, 140}, false, true},
        {"the disabled upgrade button swallows the tap", {540, 140}, false, false},
        {"the counter's image swallows the tap", {840, 140}, false, false},
        {"empty screen: the world gets the tap", {540, 1800}, true, false},
    };
    Clicks("Canvas/HUD/UpgradeBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj("Canvas/CraftPanel")->SetActive(false);
        const std::vector<Tap> world = TapAt(c.point.x, c.point.y);
        EXPECT_EQ(world.size(), c.worldGetsIt ? 1u : 0u);
        EXPECT_EQ(Obj("Canvas/CraftPanel")->activeSelf(), c.panelOpens);
    }
    EXPECT_EQ(Clicks("Canvas/HUD/UpgradeBtn"), 0);
}

TEST_F(ScreenTest, InsideTheOpenPanelRowsSliderAndToggleAnswerAFinger) {
    Obj("Canvas/CraftPanel")->SetActive(true);
    engine.Step();
    auto* slider = Get<Slider>("Canvas/CraftPanel/Speed");
    auto* sound = Get<Toggle>("Canvas/CraftPanel/Sound");
    const std::string axe = "Canvas/CraftPanel/List/Rows/Axe/CraftBtn";
    const std::string workbench = "Canvas/CraftPanel/List/Rows/Workbench/CraftBtn";
    const std::string garage = "Canvas/CraftPanel/List/Rows/Garage/CraftBtn";
    Clicks(axe), Clicks(workbench), Clicks(garage);

    EXPECT_TRUE(TapAt(810, 1445).empty());  // the first row's craft button
    EXPECT_EQ(Clicks(axe), 1);
    TapAt(810, 1125);  // the third row's button is disabled
    EXPECT_EQ(Clicks(workbench), 0);
    // the last row lies below the list's window: a finger there meets the panel's background
    EXPECT_TRUE(TapAt(810, 805).empty());
    EXPECT_EQ(Clicks(garage), 0);

    // the slider takes the tapped place along it: the middle of 1–10 rounds to 6
    TapAt(540, 780);
    EXPECT_EQ(slider->GetValue(), 6.0f);
    TapAt(240 + 600 * 0.75f, 780);
    EXPECT_EQ(slider->GetValue(), 8.0f);
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/CraftPanel/Speed/Fill")->fillAmount, 7.0f / 9.0f);

    ASSERT_TRUE(sound->isOn);
    TapAt(540, 640);
    EXPECT_FALSE(sound->isOn);
    EXPECT_FALSE(Obj("Canvas/CraftPanel/Sound/Check")->activeSelf());

    TapAt(930, 1650);  // Close
    EXPECT_FALSE(Obj("Canvas/CraftPanel")->activeSelf());
    EXPECT_EQ(TapAt(810, 1445).size(), 1u);  // nothing of the screen is there any more
    EXPECT_EQ(Clicks(axe), 1);
}

TEST_F(ScreenTest, AHigherCanvasCoversTheLowerOne) {
    for (int order : {1, -1}) {
        SCOPED_TRACE(order);
        GameObject* overlay = engine.scene().CreateObject("Overlay");
        overlay->AddComponent<Canvas>()->sortingOrder = order;
        GameObject* shade = engine.scene().CreateObject("Shade", overlay->transform());
        shade->AddComponent<ScreenRect>()->size = {1080, 1920};
        shade->AddComponent<Image>();
        engine.Step();
        Obj("Canvas/CraftPanel")->SetActive(false);
        TapAt(240, 140);
        // above the HUD the overlay takes the tap; below it the craft button gets it
        EXPECT_EQ(Obj("Canvas/CraftPanel")->activeSelf(), order < 0);
        engine.scene().DestroyImmediate(overlay);
    }
}

}  // namespace
}  // namespace ash::test
