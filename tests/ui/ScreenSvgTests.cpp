// The screen picture: a well-formed SVG that holds what the player reads, and the CLI
// option that draws it at a simulated second.
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "UiTestSupport.h"
#include "platform/ui/ScreenSvg.h"
#include "platform/ui/Text.h"

namespace ash::test {
namespace {

// Draws screens as SVG and searches the result as text, once inside this process through ScreenSvg
// and once by running the built program with its screenshot option. XmlProblem judges whether a
// picture is well-formed and returns an empty string when it finds nothing wrong, so it is tried
// on broken documents as well. ReadFile brings in the picture and the dump that the program leaves
// on disk.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(XmlCheck, CatchesBrokenDocuments) {
    EXPECT_EQ(XmlProblem("<svg><g a=\"1\"><rect/></g></svg>"), "");
    // Each of the broken samples has one fault: crossed tags, a bare <, a bare &, an unquoted
    // attribute, a second root. Only a non-empty answer is asked for, so the wording of the
    // problems may change.
    EXPECT_NE(XmlProblem("<svg><g></svg></g>"), "");
    EXPECT_NE(XmlProblem("<svg><text>a < b</text></svg>"), "");
    EXPECT_NE(XmlProblem("<svg><text>R&D</text></svg>"), "");
    EXPECT_NE(XmlProblem("<svg a=1/>"), "");
    EXPECT_NE(XmlProblem("<svg/><svg/>"), "");
}

TEST_F(ScreenTest, ThePictureIsWellFormedAndHoldsTheLabelsOfWhatIsShown) {
    // The text holds the characters that XML reserves, so the picture is well-formed only if
    // labels are escaped on the way out.
    Obj("Canvas/HUD/Counter/Count")->GetComponent<Text>()->text = "<12> & \"50\"";
    Obj("Canvas/CraftPanel")->SetActive(true);
    // The panel was opened by hand, so it gets a frame before the picture is taken.
    engine.Step();
    const std::string svg = ScreenSvg(engine, "t = 1 s");
    EXPECT_EQ(XmlProblem(svg), "");
    for (const char* shown : {">Craft<", ">UPGRADE<", ">Workshop<", ">Axe<", ">Workbench<", ">Truck<", ">Sound<",
                              "&lt;12&gt; &amp; &quot;50&quot;", "data-path=\"Canvas/HUD/CraftBtn\"", ">t = 1 s<",
                              "<polyline data-path=\"World/Route\""})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    // the last row lies outside the list's window and the disabled button is drawn greyed
    EXPECT_EQ(svg.find(">Garage<"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray=\"10 6\""), std::string::npos);
}

TEST(ScreenshotOption, RunDrawsTheScreenAtTheAskedSecondAndTheScriptGoesOnPastBadInput) {
    const auto out = std::filesystem::temp_directory_path() / ("ashgrove-ui-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    const std::string base = std::string(ASHGROVE_EXE) + " run " + (kUiData / "screen.scene.json").string() +
                             " --quiet --data-dir " + (out / "data").string();
    const std::string shot = (out / "screen.svg").string(), dump = (out / "dump.json").string();
    const int rc = std::system((base + " --script " + (kUiData / "screen.script.json").string() +
                                " --seconds 4 --screenshot " + shot + " --at 3 --dump " + dump + " >/dev/null 2>&1")
                                   .c_str());
    ASSERT_EQ(rc, 0);
    const std::string svg = ReadFile(shot);
    EXPECT_EQ(XmlProblem(svg), "");
    // the panel opened by the tap at 1 s, in Russian from 2.5 s, the slider moved at 2 s
    for (const char* shown : {">t = 3.00 s<", ">Мастерская<", ">Создать<", ">UPGRADE<"})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    const nlohmann::json d = nlohmann::json::parse(ReadFile(dump));
    int errors = 0;
    // Bad script input is logged and does not end the run, which has already returned 0 here. The
    // count is exact, so an additional error from anywhere else also fails the test.
    for (const auto& l : d["log"]) errors += l["level"] == "error";
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(d["objects"]["Canvas/CraftPanel/Speed"]["components"]["Slider"]["value"], 4.0);

    // Second 5 lies past the 4 simulated seconds, and --at without --screenshot has no picture to
    // time. Both must exit with code 2, which WEXITSTATUS takes out of the status that system()
    // returns.
    for (const std::string& bad : {" --seconds 4 --screenshot " + shot + " --at 5", std::string(" --seconds 4 --at 2")})
        EXPECT_EQ(WEXITSTATUS(std::system((base + bad + " >/dev/null 2>&1").c_str())), 2) << bad;
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace ash::test
