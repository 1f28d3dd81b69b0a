// The expedition panel on the expedition test level with the demo's panels taken in:
// the crew slider's maximum from the garage, the fuel and the crew; what the panel shows
// for the chosen crew; the script shortcut played through the expedition button, the
// slider and OK.
#include <gtest/gtest.h>

#include "ads/MaxSDKHandler.h"
#include "tests/expeditions/ExpeditionTestSupport.h"
#include "ui/ExpeditionPanel.h"
#include "ui/PanelFormat.h"
#include "ui/UI.h"

namespace ash::test {
namespace {

struct Fleet {
    int garageLevel;
    float fuelPerSurvivor;
    float fuel;
};

/// The expedition level with the demo's expedition panels and a fleet as given.
std::unique_ptr<ExpeditionWorld> WorldWithPanels(const Fleet& f) {
    auto w = std::make_unique<ExpeditionWorld>(1, [&](nlohmann::json& doc) {
        doc["includes"] = {"../../data/demo/screen/expedition-panels.json"};
        SetField(doc, "Managers", "UI", "expeditionPanelPrefab", "template:ExpeditionPanel");
        SetField(doc, "Managers", "UI", "popupFolder", "ExpeditionScreen/Popups");
        // the main screen's expedition button (the demo has it in its main screen file)
        doc["objects"].push_back({{"name", "TestHUD"},
                                  {"components", {{{"type", "Canvas"}}}},
                                  {"children", {{{"name", "ExpeditionBtn"},
                                                 {"components", {{{"type", "Button"},
                                                                  {"fields", {{"target", "Managers"}, {"method", "OnClickExpeditionBtn"}}}}}}}}}});
        SetField(doc, "Managers", "UI", "expeditionBtn", "TestHUD/ExpeditionBtn");
        SetField(doc, "Craft/Garage", "SimpleCraftItem", "level", f.garageLevel);
        SetField(doc, "ExpeditionPoint", "ExpeditionHandler", "fuelToPersSpendCount", f.fuelPerSurvivor);
    });
    w->Step(0.5);
    if (f.fuel > 0) w->Receive("FuelStorage", ResourceType::fuel, f.fuel);
    w->Step(0.1);
    return w;
}

ExpeditionPanel* OpenPanel(ExpeditionWorld& w) {
    w.engine->MakeCurrent();
    GameObject* p = w.Get<UI>("Managers")->OnClickExpeditionBtn();
    return p ? p->GetComponent<ExpeditionPanel>() : nullptr;
}

struct CrewCase {
    Fleet fleet;
    int expectedMax;
};

class CrewMaximum : public ::testing::TestWithParam<CrewCase> {};

TEST_P(CrewMaximum, IsTheLeastOfGarageFuelAndCrew) {
    const CrewCase& c = GetParam();
    auto w = WorldWithPanels(c.fleet);
    ExpeditionPanel* panel = OpenPanel(*w);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->transform()->parent(), w->Go("ExpeditionScreen/Popups")->transform());
    EXPECT_EQ(panel->slider->maxValue, static_cast<float>(c.expectedMax));
    EXPECT_EQ(panel->slider->GetValue(), 0.0f);
    EXPECT_EQ(panel->countText->text, "0/" + std::to_string(c.expectedMax));
    // nobody chosen yet: OK waits
    EXPECT_FALSE(panel->btn->interactable);
    if (c.expectedMax > 0) {
        panel->slider->SetValue(static_cast<float>(c.expectedMax));
        EXPECT_TRUE(panel->btn->interactable);
        EXPECT_EQ(panel->countText->text, std::to_string(c.expectedMax) + "/" + std::to_string(c.expectedMax));
    } else {
        // with nothing possible the slider cannot leave 0
        panel->slider->SetValue(1.0f);
        EXPECT_EQ(panel->slider->GetValue(), 0.0f);
        EXPECT_FALSE(panel->btn->interactable);
    }
}

INSTANTIATE_TEST_SUITE_P(Fleets, CrewMaximum,
                         ::testing::Values(CrewCase{{3, 10, 40}, 3},    // the garage holds it back
                                           CrewCase{{7, 5, 12}, 2},     // the fuel: floor(12 / 5)
                                           CrewCase{{12, 1, 40}, 8},    // the crew: eight survivors
                                           CrewCase{{3, 10, 0}, 0}));  // no fuel at all

TEST(ExpeditionPanel, ShowsFuelTimeAndLoadOfTheChosenCrew) {
    auto w = WorldWithPanels({7, 5, 40});
    ExpeditionPanel* panel = OpenPanel(*w);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->timeText->text, "00:00:00");
    panel->slider->SetValue(2);
    // 300 s per survivor, expedition skill 0
    EXPECT_EQ(panel->timeText->text, "00:10:00");
    EXPECT_EQ(panel->fuelCountText->text, "10");
    const std::vector<CollectablesItemCount> load = w->Handler()->CalculateResources(2);
    ASSERT_GE(load.size(), 2u);
    EXPECT_EQ(panel->buildingMaterialText->text, FormatNumber(load[0].count));
    EXPECT_EQ(panel->partText->text, FormatNumber(load[1].count));
}

TEST(ExpeditionPanel, TheShortcutGoesThroughTheButtonSliderAndOK) {
    auto w = WorldWithPanels({7, 5, 12});
    MaxSDKHandler* ads = w->Get<MaxSDKHandler>("Managers");
    // more than the fuel allows: the slider refuses, the player cancels, nothing starts
    const std::string err = w->Act({{"action", "startExpedition"}, {"survivors", 3}});
    EXPECT_NE(err.find("crew slider"), std::string::npos) << err;
    w->Step(0.1);
    EXPECT_TRUE(w->e().scene().FindObjectsOfType<ExpeditionPanel>().empty());
    EXPECT_FALSE(w->Manager()->isInProcess);
    EXPECT_FALSE(ads->bannerShown);

    ASSERT_EQ(w->Act({{"action", "startExpedition"}, {"survivors", 2}}), "");
    w->Step(0.1);
    EXPECT_TRUE(w->e().scene().FindObjectsOfType<ExpeditionPanel>().empty());
    EXPECT_TRUE(w->Manager()->isInProcess);
    EXPECT_EQ(w->Manager()->collectorsCount, 2);
    EXPECT_FALSE(ads->bannerShown);
    // an expedition in process: the screen's button is greyed and the shortcut refused
    EXPECT_FALSE(w->Get<Button>("TestHUD/ExpeditionBtn")->interactable);
    EXPECT_NE(w->Act({{"action", "startExpedition"}, {"survivors", 1}}), "");
}

}  // namespace
}  // namespace ash::test
