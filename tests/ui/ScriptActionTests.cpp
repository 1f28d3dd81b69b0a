// Playing by the screen from a script: the actions use the widgets as a finger would, and
// bad input is an error text that changes nothing.
#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace ash::test {
namespace {

using nlohmann::json;

// Sends actions as JSON, the way a script does, and checks both the answer and the state of the
// widgets afterwards. An empty answer means that the action was accepted; any other text is the
// reason for refusing it. Slider and toggle actions show their effect at once, whereas a tap is
// queued as input and needs engine steps before its result can be read.
TEST_F(ScreenTest, BadInputToTheScreenIsAClearErrorAndChangesNothing) {
    struct Case {
        const char* what;
        json action;
        const char* error;
    };
    // These cases run while CraftPanel is still closed, which is what hides its Close button and
    // Speed slider. The slider's value of 3 lies within its range, so the closed panel is the only
    // ground for refusal. CraftBtn has no toggle, yet a missing "on" is reported first: arguments
    // are checked before the object.
    const Case cases[] = {
        {"press a disabled button", {{"action", "press"}, {"object", "Canvas/HUD/UpgradeBtn"}},
         "button \"Canvas/HUD/UpgradeBtn\" cannot be pressed (not interactable)"},
        {"press a button of a closed panel", {{"action", "press"}, {"object", "Canvas/CraftPanel/Close"}},
         "button \"Canvas/CraftPanel/Close\" cannot be pressed (hidden or disabled)"},
        {"a slider of a closed panel", {{"action", "slider"}, {"object", "Canvas/CraftPanel/Speed"}, {"value", 3}},
         "slider \"Canvas/CraftPanel/Speed\" cannot be used (hidden)"},
        {"a toggle that does not exist", {{"action", "toggle"}, {"object", "Canvas/HUD/Sound"}, {"on", true}},
         "no object \"Canvas/HUD/Sound\""},
        {"a toggle on an object without one", {{"action", "toggle"}, {"object", "Canvas/HUD/CraftBtn"}, {"on", true}},
         "object \"Canvas/HUD/CraftBtn\" has no toggle"},
        {"a toggle without a state", {{"action", "toggle"}, {"object", "Canvas/HUD/CraftBtn"}}, "needs \"on\": true or false"},
        {"tap a hidden widget", {{"action", "tap"}, {"object", "Canvas/CraftPanel/Close"}},
         "\"Canvas/CraftPanel/Close\" is not shown on the screen"},
        {"tap a disabled button", {{"action", "tap"}, {"object", "Canvas/HUD/UpgradeBtn"}},
         "\"Canvas/HUD/UpgradeBtn\" cannot be used (not interactable)"},
        {"an unknown language", {{"action", "language"}, {"language", "Klingon"}},
         "no localisation table of language \"Klingon\" (there are: English, Russian)"},
    };
    // The messages are compared whole, so a change of wording in an action has to be made here
    // too.
    for (const Case& c : cases) EXPECT_EQ(Act(c.action), c.error) << c.what;
    // A refused tap has to be turned down before it is queued; otherwise it would still land on a
    // later step.
    EXPECT_EQ(engine.GetSystem<InputSystem>().pendingCount(), 0u);  // no tap was queued

    Obj("Canvas/CraftPanel")->SetActive(true);
    engine.Step();
    // With the panel open these get past the hidden check and fail on a later one: 11 is above the
    // top of 10, 2.5 is in range but not whole, and the Garage row is active but scrolled out of
    // its window.
    const Case open[] = {
        {"a value above the range", {{"action", "slider"}, {"object", "Canvas/CraftPanel/Speed"}, {"value", 11}},
         "slider \"Canvas/CraftPanel/Speed\": value 11 is outside 1–10"},
        {"a part value on a whole-number slider",
         {{"action", "slider"}, {"object", "Canvas/CraftPanel/Speed"}, {"value", 2.5}},
         "slider \"Canvas/CraftPanel/Speed\": value 2.5 is not a whole number"},
        {"a slider without a value", {{"action", "slider"}, {"object", "Canvas/CraftPanel/Speed"}}, "needs \"value\": a number"},
        {"tap a row below the list's window", {{"action", "tap"}, {"object", "Canvas/CraftPanel/List/Rows/Garage/CraftBtn"}},
         "\"Canvas/CraftPanel/List/Rows/Garage/CraftBtn\" is outside the screen or its scroll window"},
    };
    for (const Case& c : open) EXPECT_EQ(Act(c.action), c.error) << c.what;
    // Still the value from before the refusals: 11 was not clamped to 10, nor 2.5 rounded to a
    // neighbour.
    EXPECT_EQ(Get<Slider>("Canvas/CraftPanel/Speed")->GetValue(), 1.0f);

    // what a player could do works
    EXPECT_EQ(Act({{"action", "slider"}, {"object", "Canvas/CraftPanel/Speed"}, {"value", 7}}), "");
    EXPECT_EQ(Get<Slider>("Canvas/CraftPanel/Speed")->GetValue(), 7.0f);
    EXPECT_EQ(Act({{"action", "toggle"}, {"object", "Canvas/CraftPanel/Sound"}, {"on", false}}), "");
    EXPECT_FALSE(Get<Toggle>("Canvas/CraftPanel/Sound")->isOn);
}

TEST_F(ScreenTest, TapOnAWidgetLandsWhereItIsDrawnUnlessSomethingCoversIt) {
    EXPECT_EQ(Act({{"action", "tap"}, {"object", "Canvas/HUD/CraftBtn"}}), "");
    // The queued tap is given two frames to play out before the panel is checked.
    engine.Step();
    engine.Step();
    EXPECT_TRUE(Obj("Canvas/CraftPanel")->activeSelf());

    GameObject* overlay = engine.scene().CreateObject("Overlay");
    // The higher sorting order puts this canvas in front of the screen's own, so what lies on it
    // gets the touch first.
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* shade = engine.scene().CreateObject("Shade", overlay->transform());
    shade->AddComponent<ScreenRect>()->size = {1080, 400};
    shade->AddComponent<Image>();
    shade->transform()->SetLocalPosition({0, -760, 0});  // over the HUD
    // The same tap that opened the panel above is now refused, and the answer names both the point
    // it would have touched and the object lying over it. A script therefore cannot reach a widget
    // that a finger could not.
    EXPECT_EQ(Act({{"action", "tap"}, {"object", "Canvas/HUD/CraftBtn"}}),
              "\"Canvas/HUD/CraftBtn\" is covered at (240.000000, 140.000000) by \"Overlay/Shade\"");
}

}  // namespace
}  // namespace ash::test
