// The demo's own panels in the screen picture: the counters, the Survivors button, the
// container panel over a tapped heap, and the upgrade panel's rows.
#include "UiTestSupport.h"
#include "content/Script.h"
#include "platform/ui/ScreenSvg.h"

namespace ash::test {
namespace {

// Plays a short list of timed actions against the demo's first level, in debug mode, and hands
// back the resulting screen as SVG text for the test to search. Each picture is made with an
// Engine of its own, so nothing one script does carries over to the next. The scene must be loaded
// before the script runs, since actions find their objects by path.
std::string DemoPictureAt(const nlohmann::json& actions, double at) {
    Engine e;
    e.MakeCurrent();
    e.log().SetEcho(false);
    const auto path = std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data/demo/level1.scene.json";
    nlohmann::json doc = ReadJsonFile(path);
    doc["settings"]["debugMode"] = true;
    LoadScene(e, doc, path);
    Script script = Script::FromJson(nlohmann::json{{"actions", actions}}, "picture");
    // The clock is checked before each step, so the loop ends on the first frame at or past `at`.
    // An action must be due before that to show, as the tap at 13.0 is for the picture at 13.2.
    while (e.time() < at) {
        e.Step();
        script.RunDue(e, e.frameTime());
    }
    return ScreenSvg(e, "demo");
}

TEST(DemoPanelsPicture, ShowsTheCountersTheContainerPanelAndTheUpgradeRows) {
    const std::string container = DemoPictureAt(nlohmann::json::parse(R"([
        {"at": 0.5, "action": "receive", "object": "Craft/PartsStorage", "resource": "parts", "count": 32.5},
        {"at": 13.0, "action": "tap", "object": "World/RubbleHeap"}])"), 13.2);
    EXPECT_EQ(XmlProblem(container), "");
    // The brackets tie a label to a whole text node, so 120 could not pass for 20. The 32.5 parts
    // received must read as 32, without the half.
    for (const char* shown : {">32/50<", ">Survivors<", ">RubbleHeap<", ">Open<", ">No tools needed<",
                              "data-path=\"Screen/Tips/BigLootContainerPanel(Clone)/OpenBtn\""})
        EXPECT_NE(container.find(shown), std::string::npos) << shown;

    const std::string upgrades = DemoPictureAt(nlohmann::json::parse(R"([
        {"at": 1.0, "action": "press", "object": "UpgradeScreen/UpgradeBtn"}])"), 1.5);
    EXPECT_EQ(XmlProblem(upgrades), "");
    for (const char* shown : {">Speed<", ">Looting<", ">Crafting<", ">Crowbar<", ">Free<", ">Close<", ">20<"})
        EXPECT_NE(upgrades.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace ash::test
