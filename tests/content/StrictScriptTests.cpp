/*
 * Checks what a failing script action does to a run. One script with a bad middle entry is run
 * with strict off and on, first through Runner and then through the command line program. By
 * default the failure is logged and the rest of the script runs; with strict the run ends there,
 * and the failure gives file, place, action and time. The two objects start inactive, so their
 * active state afterwards shows which entries took effect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDirTest.h"
#include "content/Runner.h"
#include "content/SceneLoader.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

struct StrictScripts : test::TempDirTest {
    fs::path scene, script;
    void SetUp() override {
        TempDirTest::SetUp();
        scene = Write("s.scene.json", R"({"objects": [{"name": "A", "active": false}, {"name": "B", "active": false}]})");
        // the second entry fails (no such object); the third would still run
        script = Write("s.script.json", R"({"actions": [
          {"at": 0.5, "action": "activate", "object": "A"},
          {"at": 1.0, "action": "activate", "object": "Gone"},
          {"at": 1.0, "action": "activate", "object": "B"}
        ]})");
    }
    RunOptions Options(bool strict) {
        RunOptions o;
        o.scene = scene;
        o.script = script;
        // Well past the last entry at 1.0 s, so a run that was cut short differs clearly in time
        // from a full one.
        o.seconds = 3;
        o.quiet = true;
        o.dataDir = dir / "data";
        o.strict = strict;
        return o;
    }
};

TEST_F(StrictScripts, ByDefaultAFailingActionIsALogLineAndTheRunGoesOn) {
    test::ExpectLogged("entry 1 (activate): no object \"Gone\"");
    Runner r(Options(false));
    r.Load();
    r.Run();
    // Null is the answer when nothing stopped the run, even though an action failed.
    EXPECT_EQ(r.StrictFailure(), nullptr);
    EXPECT_DOUBLE_EQ(r.engine().frameTime(), 3.0);
    // The entry after the failing one still ran, although both are due at 1.0 s.
    EXPECT_TRUE(r.engine().scene().FindByPath("B")->activeSelf());
    bool logged = false;
    for (const auto& l : r.engine().log().lines()) logged = logged || l.text.find("no object \"Gone\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(StrictScripts, StrictEndsTheRunAtTheFirstFailingActionAndNamesItsPlace) {
    test::ExpectLogged("entry 1 (activate): no object \"Gone\"");
    Runner r(Options(true));
    r.Load();
    r.Run();
    const ScriptFailure* f = r.StrictFailure();
    ASSERT_NE(f, nullptr);
    // The index counts from 0, so the second entry is 1. The "/actions" part is there because this
    // script is an object holding the list.
    EXPECT_EQ(f->where, "/actions/1");
    EXPECT_EQ(f->action, "activate");
    EXPECT_EQ(f->at, 1.0);
    // Leaves a few frames of room after 1.0 s, since the run can stop only at the end of a frame.
    EXPECT_LT(r.engine().frameTime(), 1.1);                              // the run ended there
    EXPECT_TRUE(r.engine().scene().FindByPath("A")->activeSelf());       // what came before ran
    // B's entry is due at the same time as the failing one, so strict has to stop between two
    // entries of one frame, not just before the next frame.
    EXPECT_FALSE(r.engine().scene().FindByPath("B")->activeSelf());      // what came after did not
    EXPECT_EQ(f->ToString(), script.string() + ": /actions/1: the action \"activate\" at 1 s failed: " + f->message);
    EXPECT_NE(f->message.find("Gone"), std::string::npos);
}

/// Runs the CLI; returns its exit code and puts its stderr in `err`.
int RunCli(const std::string& args, const fs::path& errFile, std::string& err) {
    // Only stderr is kept, in a file that is read back once the program has ended.
    const int rc = std::system((std::string(ASHGROVE_EXE) + " " + args + " >/dev/null 2>" + errFile.string()).c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    err = ss.str();
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST_F(StrictScripts, CliRunAndPlayExitWithThreeNamingThePlace) {
    const std::string common = " --seconds 3 --quiet --data-dir " + (dir / "data").string();
    const std::string place = script.string() + ": /actions/1: the action \"activate\" at 1 s failed";
    std::string err;
    // The same script without --strict: the failed action does not change the exit code.
    EXPECT_EQ(RunCli("run " + scene.string() + " --script " + script.string() + common, dir / "e1", err), 0) << err;
    // A dump is asked for as well, since it has to be written even when the run ends with code 3.
    EXPECT_EQ(RunCli("run " + scene.string() + " --strict --script " + script.string() + " --dump " +
                         (dir / "d.json").string() + common,
                     dir / "e2", err),
              3);
    EXPECT_NE(err.find("ashgrove run: " + place), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(dir / "d.json"));  // the state at the failure
    // The message starts with the subcommand, so play is checked apart from run.
    EXPECT_EQ(RunCli("play " + scene.string() + " --strict --script " + script.string() + common, dir / "e3", err), 3);
    EXPECT_NE(err.find("ashgrove play: " + place), std::string::npos) << err;
}

}  // namespace
}  // namespace ash
