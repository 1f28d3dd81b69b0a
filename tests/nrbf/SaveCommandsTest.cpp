// `ashgrove save show` and `ashgrove save write` through the CLI11 app.

#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SaveSamples.h"
#include "app/SaveCommands.h"
#include "persistence/SaveSerializer.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the commands inside the test process with both output streams captured. Exit code 2 stands
// for arguments the parser refuses; otherwise the code is the command's own, such as 3 for input
// it cannot use.
CliRun Ashgrove(std::vector<std::string> args) {
    CLI::App app{"ashgrove"};
    app.require_subcommand(1);
    CliRun r;
    r.exitCode = 0;
    // The commands report their exit code through r, so r must outlive the parse that runs them.
    cli::AddSaveCommands(app, r.exitCode);
    // CLI11 takes a vector of arguments from its back, so the order is reversed. The program name
    // is left out.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        r.exitCode = 2;
    }
    // A ParseError comes through here as well, so both captures are closed before the next run
    // opens them again.
    r.out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    return r;
}

class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // folders.
        dir_ = fs::path(::testing::TempDir()) /
               ("ashgrove-cli-" + std::to_string(getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const char* name) const { return (dir_ / name).string(); }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a command opens it.
    static void Spit(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // A file that cannot be opened gives an empty string and no error, so comparing with non-empty
    // bytes also fails when the file is missing.
    static std::string Slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

TEST_F(SaveCommandsTest, ShowThenWriteGivesBackTheSameFile) {
    SaveSerializer s;
    std::string bytes = s.Write(*test::MakeSample("full"));
    Spit(P("SavedData"), bytes);
    CliRun show = Ashgrove({"save", "show", P("SavedData")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("\"comicsCount\": -1"), std::string::npos);
    // Without --names an enumeration is a bare number, so no member name may appear.
    EXPECT_EQ(show.out.find("\"name\": \"onScene\""), std::string::npos);
    Spit(P("save.json"), show.out);
    CliRun write = Ashgrove({"save", "write", P("save.json"), P("Written")});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    // Comparing bytes is stricter than comparing values: ids, string sharing and the library name
    // must match too.
    EXPECT_EQ(Slurp(P("Written")), bytes);
}

TEST_F(SaveCommandsTest, NamesFlagShowsMemberNamesAndWritesBack) {
    SaveSerializer s;
    std::string bytes = s.Write(*test::MakeSample("enums"));
    Spit(P("SavedData"), bytes);
    CliRun show = Ashgrove({"save", "show", P("SavedData"), "--names"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("\"name\": \"trainFillFood\""), std::string::npos);
    Spit(P("save.json"), show.out);
    // The write command takes the value and name pairs without a flag of its own.
    ASSERT_EQ(Ashgrove({"save", "write", P("save.json"), P("Written")}).exitCode, 0);
    EXPECT_EQ(Slurp(P("Written")), bytes);
}

TEST_F(SaveCommandsTest, WriteUsesTheLibraryNameGiven) {
    // An empty object leaves the fields at their new-record values, so the result can be compared
    // with a default SavingData.
    Spit(P("save.json"), "{}");
    ASSERT_EQ(Ashgrove({"save", "write", P("save.json"), P("Written"), "--library", test::kMirrorLibrary}).exitCode, 0);
    SaveSerializer mirror(test::kMirrorLibrary);
    EXPECT_EQ(Slurp(P("Written")), mirror.Write(SavingData{}));
}

TEST_F(SaveCommandsTest, ShowPrintsBytesThatAreNotUtf8AsReplacementCharacters) {
    SavingData data;
    auto item = std::make_shared<CraftItemData>();
    item->name = std::string("bad \xff\xfe text");
    data.craftItemsList->push_back(item);
    Spit(P("SavedData"), SaveSerializer().Write(data));
    CliRun show = Ashgrove({"save", "show", P("SavedData")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    // The search ends after the first U+FFFD (ef bf bd), so it does not fix how many of them the
    // two bad bytes become.
    EXPECT_NE(show.out.find("\"bad \xef\xbf\xbd"), std::string::npos) << show.out;
}

TEST_F(SaveCommandsTest, BadInputExitsWithThreeAndSaysWhere) {
    SaveSerializer s;
    std::string bytes = s.Write(*test::MakeSample("full"));
    // With 300 bytes left, the reader must fail close to the cut: the expected text "byte 29"
    // accepts the offsets 290 to 299.
    Spit(P("Truncated"), bytes.substr(0, 300));
    Spit(P("bad.json"), "{\"tutorialStep\": true}");
    Spit(P("broken.json"), "{\"tutorialStep\": ");
    // This number follows the JSON grammar but overflows a double, so it is reported as not JSON
    // and not as a field that does not fit.
    Spit(P("huge.json"), "{\"tutorialStep\": 1e99999}");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"save", "show", P("Missing")}, P("Missing") + ": cannot read"},
        {{"save", "show", P("Truncated")}, P("Truncated") + ": byte 29"},
        {{"save", "write", P("bad.json"), P("Out")},
         P("bad.json") + ": JSON path $.tutorialStep: expected an integer, found true"},
        {{"save", "write", P("broken.json"), P("Out")}, P("broken.json") + ": not JSON"},
        {{"save", "write", P("huge.json"), P("Out")}, P("huge.json") + ": not JSON: [json.exception.out_of_range.406] number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        CliRun r = Ashgrove(c.args);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");  // a refused file prints nothing
    }
    // The write cases share this output path, so one check after the loop covers them.
    EXPECT_FALSE(fs::exists(P("Out")));
}

}  // namespace
}  // namespace ash
