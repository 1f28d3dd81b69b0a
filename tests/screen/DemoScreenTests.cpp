// The demo's main screen played through its buttons: the openPanel and closePanel actions
// on it (and their errors), and the craft part of level 1 played by the screen alone
// reaching the levels the shortcut script reaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "content/ActionRegistry.h"
#include "content/Play.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "craft/ItemImprovement.h"
#include "tests/support/FreshDataDir.h"
#include "ui/UI.h"

namespace ash::test {
namespace {

// The path comes from a macro set at build time, so the demo data is found whatever directory the
// tests are started from.
const std::filesystem::path kDemo = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data" / "demo";

// Registers the types and actions, then returns a runner that is loaded but has not stepped a
// frame. Without a script the test drives the scene itself. Each caller passes its own folder
// name, so one run's saved data does not reach another.
std::unique_ptr<Runner> LoadDemo(const std::optional<std::filesystem::path>& script, double seconds, const std::string& dir) {
    RegisterAll();
    RunOptions o;
    o.scene = kDemo / "level1.scene.json";
    o.script = script;
    o.seconds = seconds;
    o.quiet = true;
    o.dataDir = FreshDataDir(dir);
    auto r = std::make_unique<Runner>(o);
    r->Load();
    return r;
}

std::map<std::string, int> Levels(Engine& e) {
    std::map<std::string, int> out;
    // Levels are keyed by item id; if two items shared an id, the one found last would win.
    for (ItemImprovement* i : e.scene().FindObjectsOfType<ItemImprovement>(true)) out[i->id] = i->level;
    return out;
}

class DemoScreen : public ::testing::Test {
protected:
    // Null until the test assigns it from LoadDemo. The helpers below go through it, so none of
    // them may be called earlier.
    std::unique_ptr<Runner> runner;
    Engine& engine() { return runner->engine(); }
    // An action returns an empty string on success and the error text otherwise, which lets the
    // tests compare the result directly.
    std::string Act(const nlohmann::json& a) { return ActionRegistry::Global().Run(a, engine()); }
    // The time is a point on the engine's clock, not a duration: 1.0, 3.0 and 4.0 in a row take
    // four seconds in total. The loop also ends when StepFrame returns false, so a finished run
    // cannot hang it.
    void RunTo(double t) {
        while (engine().time() < t && runner->StepFrame()) {}
    }
    GameObject* CraftPanel() { return UI::shared(engine())->craftPanel.get(); }
};

TEST_F(DemoScreen, PanelsOpenAndCloseThroughTheirButtonsAndBadRequestsAreErrors) {
    runner = LoadDemo(std::nullopt, 60, "demo-screen");
    RunTo(1.0);
    // the tutorial holds the Craft button back until its step tagged "tutorial_8074"
    EXPECT_EQ(Act({{"action", "openPanel"}, {"panel", "craftPanel"}}),
              "the button \"Screen/HUD/CraftBtn\" for panel \"Screen/Panels/CraftPanel\" cannot be pressed (hidden)");
    RunTo(3.0);  // the tutorial waits for the crew
    EXPECT_EQ(Act({{"action", "tutorialSignal"}}), "");  // the crew is ready: the tutorial moves on
    // By the end of this second the tutorial has released the Craft button, which the successful
    // openPanel further down depends on.
    RunTo(4.0);
    struct Case {
        const char* what;
        nlohmann::json action;
        const char* error;
    };
    // A panel is named either by its field on the screen or by its object path. The requests below
    // are refused, so they can run one after another on the same state; the check after the loop
    // confirms that the craft panel stayed shut.
    const Case cases[] = {
        {"a closed panel", {{"action", "closePanel"}, {"panel", "craftPanel"}},
         "panel \"Screen/Panels/CraftPanel\" is closed already"},
        {"a panel whose button the tutorial holds", {{"action", "openPanel"}, {"panel", "improveCollectorsPanel"}},
         "the button \"UpgradeScreen/UpgradeBtn\" for panel \"UpgradeScreen/UpgradePanel\" cannot be pressed (not interactable)"},
        {"a panel no button opens", {{"action", "openPanel"}, {"panel", "truckTrainCraftPanelMini"}},
         "no button on the screen opens panel \"Screen/GamePanels/TrainMini\""},
        {"an object that is no panel", {{"action", "openPanel"}, {"panel", "Screen/HUD"}}, "\"Screen/HUD\" is not a panel"},
        {"no panel at all", {{"action", "openPanel"}, {"panel", "Screen/Nowhere"}},
         "no panel \"Screen/Nowhere\" (a panel of the main screen: craftPanel, improveCollectorsPanel, truckTrainCraftPanel, kppPanel, "
         "truckTrainCraftPanelMini, howToUploadPanel, airPlanePanel, moreExpeditionResourcesForAdsPanel, settingsPanel, "
         "languagePanel, rateUsPanel, endGamePanel; or an object path)"},
        {"no panel named", {{"action", "openPanel"}}, "needs \"panel\": a string"},
    };
    for (const Case& c : cases) EXPECT_EQ(Act(c.action), c.error) << c.what;
    EXPECT_FALSE(CraftPanel()->activeSelf());

    EXPECT_EQ(Act({{"action", "openPanel"}, {"panel", "craftPanel"}}), "");
    EXPECT_TRUE(CraftPanel()->activeSelf());
    // The Craft button toggles its panel, so a second press would close it. The action has to
    // refuse instead.
    EXPECT_EQ(Act({{"action", "openPanel"}, {"panel", "craftPanel"}}), "panel \"Screen/Panels/CraftPanel\" is open already");
    // the rows' buttons stay off while the stock is short
    EXPECT_EQ(Act({{"action", "press"}, {"object", "Screen/Panels/CraftPanel/Rows/Workbench/CraftBtn"}}),
              "button \"Screen/Panels/CraftPanel/Rows/Workbench/CraftBtn\" cannot be pressed (not interactable)");
    // The panel was opened by its field name and is closed by its path, so both must lead to the
    // same object.
    EXPECT_EQ(Act({{"action", "closePanel"}, {"panel", "Screen/Panels/CraftPanel"}}), "");
    EXPECT_FALSE(CraftPanel()->activeSelf());
    // the train panel opens from the Train button and closes from its own
    EXPECT_EQ(Act({{"action", "openPanel"}, {"panel", "truckTrainCraftPanel"}}), "");
    EXPECT_EQ(Act({{"action", "closePanel"}, {"panel", "truckTrainCraftPanel"}}), "");
    EXPECT_FALSE(UI::shared(engine())->truckTrainCraftPanel->activeSelf());
}

TEST(DemoScreenPlay, TheCraftPartPlayedByTheScreenReachesTheShortcutsLevels) {
    // the screen script places no order by shortcut
    std::ifstream in(kDemo / "level1.screen.play.json");
    std::stringstream text;
    text << in.rdbuf();
    // The quotes are part of the search, so "craftPanel" does not match. An unreadable file would
    // pass this check with empty text, but it fails the next one, which needs "openPanel" to be
    // present.
    ASSERT_EQ(text.str().find("\"craft\""), std::string::npos);
    ASSERT_NE(text.str().find("\"openPanel\""), std::string::npos);

    std::map<std::string, int> reached[2];
    const char* scripts[2] = {"level1.play.json", "level1.screen.play.json"};
    for (int k = 0; k < 2; ++k) {
        // Run 0 plays the shortcuts and run 1 the screen, each in its own data folder, ending in 0
        // or 1.
        std::unique_ptr<Runner> r = LoadDemo(kDemo / scripts[k], 900, std::string("demo-screen-play") + char('0' + k));
        std::ostringstream out;
        const PlayResult result = Play(*r, LoadPlayGoals(kDemo / scripts[k]), out);
        // Levels are only worth comparing once a run has met its goals, so a failure stops here
        // and prints the play's output.
        ASSERT_TRUE(result.goalsReached) << scripts[k] << "\n" << out.str();
        reached[k] = Levels(r->engine());
        if (k == 1) {
            for (const auto& l : r->engine().log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
        }
    }
    for (const char* id : {"bmStorage", "axe", "workbench", "bedroom"}) EXPECT_EQ(reached[1][id], reached[0][id]) << id;
    // Indexing a map with an id it lacks gives 0, so two missing items would compare equal above.
    // The fixed levels rule that out for these two.
    EXPECT_EQ(reached[1]["bmStorage"], 2);
    EXPECT_EQ(reached[1]["workbench"], 1);
}

}  // namespace
}  // namespace ash::test
