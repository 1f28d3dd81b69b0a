// The widgets' own rules: slider values, toggles, control states and colours, panels
// opened by bindings, rows laid out in folders, scroll windows and floating panels.
#include <functional>

#include "UiTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ash::test {
namespace {

TEST_F(ScreenTest, SliderValuesStayInRangeAndWholeAndEachChangeIsAnnouncedOnce) {
    auto* s = Get<Slider>("Canvas/CraftPanel/Speed");
    std::vector<float> heard;
    s->onValueChanged.Subscribe(SubscriberKey::Tag(&heard), [&](float v) { heard.push_back(v); });
    struct Case {
        float set, expect;
    };
    // Each case starts from the value the one before left, so the order matters: 4.4 rounds to 4,
    // 4.6 to 5, then 5 changes nothing, -3 is clamped to 1 and 99 to 10. NAN falls to the lower
    // bound, and it comes after 10 so that this fall is a change the listener hears.
    for (const Case& c : {Case{4.4f, 4}, Case{4.6f, 5}, Case{5.0f, 5}, Case{-3, 1}, Case{99, 10}, Case{NAN, 1}}) {
        s->SetValue(c.set);
        EXPECT_EQ(s->GetValue(), c.expect) << c.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{4, 5, 1, 10, 1}));  // setting 5 again is no change
    // a smaller range pulls the value in and says so; the fill follows
    s->SetValue(9);
    heard.clear();
    s->SetMaxValue(3);
    EXPECT_EQ(s->GetValue(), 3.0f);
    EXPECT_EQ(heard, std::vector<float>{3});
    // The fill is (value - min) / (max - min), here (3 - 1) / (3 - 1) = 1, so it has to be worked
    // out again when the range changes and not only when a value is set.
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/CraftPanel/Speed/Fill")->fillAmount, 1.0f);
    // what a player could not set
    EXPECT_EQ(s->CheckPlayerValue(2), "");
    // 3.5 breaks both rules, the range and the whole number; the range is reported first. 2.5 lies
    // within 1–3 and so gets as far as the second rule.
    EXPECT_EQ(s->CheckPlayerValue(3.5f), "value 3.5 is outside 1–3");
    EXPECT_EQ(s->CheckPlayerValue(2.5f), "value 2.5 is not a whole number");
}

TEST_F(ScreenTest, ToggleShowsItsMarkWhileOnAndAnnouncesOnlyChanges) {
    auto* t = Get<Toggle>("Canvas/CraftPanel/Sound");
    int changes = 0;
    t->onValueChanged.Subscribe(SubscriberKey::Tag(&changes), [&](bool) { ++changes; });
    // The toggle is on in the loaded scene, so this call changes nothing. The next one is the
    // single change counted, and the repeated false adds none.
    t->SetIsOn(true);
    t->SetIsOn(false);
    t->SetIsOn(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Obj("Canvas/CraftPanel/Sound/Check")->activeSelf());
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Obj("Canvas/CraftPanel/Sound/Check")->activeSelf());
}

TEST_F(ScreenTest, AControlIsUsableOnlyShownEnabledAndInteractable) {
    auto* b = Get<Button>("Canvas/HUD/CraftBtn");
    struct Case {
        const char* why;
        bool shown, enabled, interactable;
    };
    // The first row meets all three conditions and each other row breaks exactly one, so the
    // reason returned can only come from that one. All three flags are set in each pass, which
    // keeps a row from inheriting the state of the one before.
    for (const Case& c : {Case{"", true, true, true}, Case{"hidden", false, true, true},
                          Case{"disabled", true, false, true}, Case{"not interactable", true, true, false}}) {
        b->SetShown(c.shown);
        b->SetEnabled(c.enabled);
        b->interactable = c.interactable;
        EXPECT_EQ(b->WhyNotUsable(), c.why);
        EXPECT_EQ(b->CanPress(), std::string(c.why).empty());
        EXPECT_EQ(b->Click(), std::string(c.why).empty());
        // the graphic shows the disabled tint whenever the player cannot use it
        EXPECT_EQ(b->CurrentColor() == b->colors.disabledColor, !std::string(c.why).empty()) << c.why;
    }
    EXPECT_EQ(Get<Button>("Canvas/HUD/UpgradeBtn")->Label(), "UPGRADE");
}

TEST_F(ScreenTest, ButtonBindingsOpenAndClosePanelsAndPanelsTellTheirListeners) {
    auto* panel = Get<Panel>("Canvas/CraftPanel");
    std::vector<std::string> heard;
    panel->onOpened.Subscribe(SubscriberKey::Tag(&heard), [&] { heard.push_back("opened"); });
    panel->onClosed.Subscribe(SubscriberKey::Tag(&heard), [&] { heard.push_back("closed"); });
    EXPECT_FALSE(panel->isOpen());
    // Click runs the binding within the call: the panel's state is read straight after it, with no
    // frame in between.
    EXPECT_TRUE(Get<Button>("Canvas/HUD/CraftBtn")->Click());  // bound to Toggle
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(Get<Button>("Canvas/CraftPanel/Close")->Click());
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(ScreenTest, RowsStackDownTheFolderAndTheWindowShowsWhatLiesInsideIt) {
    Obj("Canvas/CraftPanel")->SetActive(true);
    engine.Step();
    const std::string rows = "Canvas/CraftPanel/List/Rows/";
    // rows of 150 with 10 between, from the list's top (screen 1520): centres 1445, 1285 …
    EXPECT_FLOAT_EQ(Center(rows + "Axe").y, 1445);
    EXPECT_FLOAT_EQ(Center(rows + "Saw").y, 1285);
    EXPECT_FLOAT_EQ(Center(rows + "Garage").y, 805);
    EXPECT_FLOAT_EQ(Center(rows + "Axe/CraftBtn").x, 810);
    auto* list = Get<ScrollRect>("Canvas/CraftPanel/List");
    // The rows take 790 and the window shows 520, which leaves 270 to scroll.
    EXPECT_FLOAT_EQ(list->VerticalRange(), 5 * 150 + 4 * 10 - 520);

    // Looks the row up in a walk of the screen and returns its inView flag. The seen flag is
    // checked apart from it, because a row the walk did not reach would otherwise pass for one
    // that is merely out of view.
    auto inView = [&](const std::string& name) {
        bool seen = false, in = false;
        WalkScreen(engine.scene(), [&](const ScreenItem& it) {
            if (it.object->Path() == rows + name) seen = true, in = it.inView;
        });
        EXPECT_TRUE(seen) << name;
        return in;
    };
    EXPECT_TRUE(inView("Axe"));
    // The window reaches from 1520 down to 1000, while Garage, centred on 805, spans 730 to 880.
    EXPECT_FALSE(inView("Garage"));

    // a finger dragging up by the whole range brings the last row into the window
    InputSystem& in = engine.GetSystem<InputSystem>();
    // The finger goes down inside the window and moves from 1200 to 1470, which is the 270 of the
    // scroll range. Each phase gets a frame of its own.
    in.QueueTouch(0, TouchPhase::Began, {540, 1200});
    engine.Step();
    in.QueueTouch(0, TouchPhase::Moved, {540, 1470});
    engine.Step();
    in.QueueTouch(0, TouchPhase::Ended, {540, 1470});
    engine.Step();
    engine.Step();
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition, 0.0f);
    EXPECT_FALSE(inView("Axe"));
    EXPECT_TRUE(inView("Garage"));
    // The first call of Clicks for a path also subscribes its counter, so it has to come before
    // the tap or the tap goes uncounted.
    int garage = Clicks(rows + "Garage/CraftBtn");
    TapAt(Center(rows + "Garage/CraftBtn").x, Center(rows + "Garage/CraftBtn").y);
    EXPECT_EQ(Clicks(rows + "Garage/CraftBtn"), garage + 1);

    // a hidden row leaves no gap; a row made from a template goes last
    list->SetVerticalNormalizedPosition(1);
    Obj(rows + "Saw")->SetActive(false);
    auto* folder = Get<LayoutGroup>("Canvas/CraftPanel/List/Rows");
    folder->Arrange();
    EXPECT_FLOAT_EQ(Center(rows + "Workbench").y, 1285);
    GameObject* extra = folder->AddRow(Obj(rows + "Axe"));
    ASSERT_NE(extra, nullptr);
    // The hidden Saw is not counted: four shown rows and the new one make five. The new row is
    // fifth from the top and so stands at 1445 - 4 * 160 = 805, without another call of Arrange
    // here.
    EXPECT_EQ(folder->Rows().size(), 5u);
    EXPECT_EQ(folder->Rows().back(), extra);
    EXPECT_FLOAT_EQ(ScreenBoxOf(*extra).center().y, 805);
}

TEST_F(ScreenTest, AFloatingPanelStaysOverItsTargetAsTheCameraMoves) {
    auto* f = Get<ScreenFollower>("Canvas/GamePanels/TruckPanel");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    GameObject* truck = Obj("World/Truck");
    for (const Vector3& camAt : {Vector3{8, 24, -14}, Vector3{4, 20, -10}}) {
        cam->transform()->SetPosition(camAt);
        engine.Step();
        const Vector3 s = cam->WorldToScreenPoint(truck->transform()->position());
        const Vector2 c = Center("Canvas/GamePanels/TruckPanel");
        EXPECT_TRUE(f->onScreen());
        EXPECT_NEAR(c.x, s.x, 1e-3);
        EXPECT_NEAR(c.y, s.y + 100, 1e-3);  // raised by 100 canvas units at scale 1
    }
    // on a screen twice the reference size the canvas scale is 2: the raise is 200 pixels
    engine.GetSystem<ScreenSystem>().SetResolution(2160, 3840);
    // Two frames pass before the check, so it does not depend on whether the canvas scale or the
    // panel is brought up to date first within a frame.
    engine.Step();
    engine.Step();
    const Vector3 s = cam->WorldToScreenPoint(truck->transform()->position());
    EXPECT_NEAR(Center("Canvas/GamePanels/TruckPanel").y, s.y + 200, 1e-3);
    // behind the camera: reported, and the panel stays where it was
    const Vector2 before = Center("Canvas/GamePanels/TruckPanel");
    // Puts the target 5 units behind the camera. A perspective projection mirrors such a point, so
    // following it would move the panel to a false place.
    truck->transform()->SetPosition(cam->transform()->position() - cam->transform()->forward() * 5.0f);
    engine.Step();
    EXPECT_FALSE(f->onScreen());
    EXPECT_EQ(Center("Canvas/GamePanels/TruckPanel").x, before.x);
}

// a placement kept from an earlier call gives what a fresh placement gives, after each
// change of what it reads
TEST_F(ScreenTest, AKeptPlacementMatchesAFreshOneAfterEveryChange) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Transform* folder = Obj("Canvas/GamePanels")->transform();
    GameObject* kept = engine.scene().CreateObject("Kept", folder);
    GameObject* fresh = engine.scene().CreateObject("Fresh", folder);
    GameObject* camRig = engine.scene().CreateObject("CamRig");
    GameObject* other = engine.scene().CreateObject("OtherCam");
    Camera* otherCam = other->AddComponent<Camera>();
    other->transform()->SetPosition({0, 30, -30});
    other->transform()->SetEulerAngles({45, 0, 0});
    // Lives through all the steps and carries what earlier calls left in it; the test looks for
    // results that went stale there.
    ScreenPlacement keep;
    Vector3 point = Obj("World/Truck")->transform()->position();
    Vector3 raise{0, 100, 0};
    const Camera* given = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and nothing is put back in between. Moving the rig changes the
    // camera's place in the world through its parent, and the screen size changes a step before
    // the canvas scale does. Two steps move only the kept panel: in front of the camera it must be
    // placed again although no input changed, and behind it must stay at (7, 7, 0).
    const Step steps[] = {
        {"nothing", [] {}},
        {"camera moved", [&] { cam->transform()->SetPosition(cam->transform()->position() + Vector3(1, 0, 0)); }},
        {"camera turned", [&] { cam->transform()->SetEulerAngles({40, 5, 0}); }},
        {"camera's parent moved",
         [&] {
             cam->transform()->SetParent(camRig->transform());
             camRig->transform()->SetPosition({0, 2, 0});
         }},
        {"field of view", [&] { cam->fieldOfView = 45; }},
        {"screen size", [&] { engine.GetSystem<ScreenSystem>().SetResolution(720, 1280); }},
        {"canvas scale follows the screen", [&] { engine.Step(); }},
        {"point", [&] { point = point + Vector3(0, 0, 2); }},
        {"raise", [&] { raise = {0, 50, 0}; }},
        {"folder moved", [&] { folder->SetLocalPosition(folder->localPosition() + Vector3(10, 0, 0)); }},
        {"panel moved by someone else", [&] { kept->transform()->SetLocalPosition({1, 2, 3}); }},
        {"panels under another parent",
         [&] {
             kept->transform()->SetParent(Obj("Canvas")->transform(), false);
             fresh->transform()->SetParent(Obj("Canvas")->transform(), false);
         }},
        {"another camera given", [&] { given = otherCam; }},
        {"point behind the camera", [&] { point = other->transform()->position() - other->transform()->forward() * 5.0f; }},
        {"panel moved while behind", [&] { kept->transform()->SetLocalPosition({7, 7, 0}); }},
        {"point in front again", [&] { point = Obj("World/Truck")->transform()->position(); }},
        {"main camera again", [&] { given = nullptr; }},
    };
    for (const Step& st : steps) {
        st.change();
        SCOPED_TRACE(st.what);
        // When the point is behind the camera neither call moves its panel, so the two can only
        // agree if they start from the same place.
        fresh->transform()->SetLocalPosition(kept->transform()->localPosition());  // as the kept one stands
        const bool a = PlaceOverWorldPoint(*kept->transform(), point, raise, given, keep);
        const bool b = PlaceOverWorldPoint(*fresh->transform(), point, raise, given);
        EXPECT_EQ(a, b);
        EXPECT_EQ(kept->transform()->localPosition(), fresh->transform()->localPosition());
        // again with nothing changed: the same place, the panel's stamp kept
        const uint64_t stamp = kept->transform()->chainStamp();
        // A second call with nothing changed must give the same answer without writing to the
        // transform, which the unchanged chainStamp shows.
        EXPECT_EQ(PlaceOverWorldPoint(*kept->transform(), point, raise, given, keep), b);
        EXPECT_EQ(kept->transform()->localPosition(), fresh->transform()->localPosition());
        EXPECT_EQ(kept->transform()->chainStamp(), stamp);
    }
}

TEST_F(ScreenTest, TheScreenDescriptionHoldsWhatThePlayerSees) {
    // Has text but no canvas above it, so it must be listed under offCanvas and add no second
    // canvas.
    GameObject* loose = engine.scene().CreateObject("LoosePanel");
    loose->AddComponent<Text>()->text = "nowhere";
    const nlohmann::json d = DescribeScreen(engine.scene(), 1080, 1920);
    ASSERT_EQ(d["canvases"].size(), 1u);
    const nlohmann::json& canvas = d["canvases"][0];
    EXPECT_EQ(canvas["box"], nlohmann::json({0, 0, 1080, 1920}));
    const nlohmann::json* hud = nullptr;
    for (const auto& c : canvas["children"]) {
        if (c["name"] == "HUD") hud = &c;
        EXPECT_NE(c["name"], "CraftPanel");  // hidden: not on the screen
    }
    ASSERT_NE(hud, nullptr);
    const nlohmann::json& craft = (*hud)["children"][0];
    EXPECT_EQ(craft["path"], "Canvas/HUD/CraftBtn");
    // A box is left, bottom, width, height: 110 + 260 / 2 = 240 and 85 + 110 / 2 = 140 give the
    // button's centre.
    EXPECT_EQ(craft["box"], nlohmann::json({110, 85, 260, 110}));
    EXPECT_EQ(craft["button"], nlohmann::json({{"interactable", true}, {"pressable", true}, {"label", "Craft"}}));
    EXPECT_EQ(craft["children"][0]["term"], "CRAFT");
    const nlohmann::json& upgrade = (*hud)["children"][1];
    EXPECT_EQ(upgrade["button"]["pressable"], false);
    EXPECT_EQ(upgrade["button"]["label"], "UPGRADE");
    EXPECT_EQ((*hud)["children"][2]["children"][0]["text"], "12/50");
    EXPECT_EQ(d["offCanvas"], nlohmann::json({"LoosePanel"}));
}

}  // namespace
}  // namespace ash::test
