// Replays the scene loader fuzzer's seed corpus (fuzz/scene-corpus: the bundled scenes,
// designer data and scripts, which must load) and its regression corpus
// (fuzz/scene-regressions: inputs that once broke the loader or are hostile by design)
// through the fuzzer's own check; and checks that messages quoting a file's bytes print
// them escaped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/SceneLoaderOracle.h"
#include "tests/support/Files.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const char* folder) { return test::FilesIn(fs::path(ASHGROVE_SOURCE_DIR) / "fuzz" / folder); }

class FuzzSceneCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("ashgrove-fuzz-content-" + std::to_string(getpid()));
        fuzz::PrepareContentDir(dir_, fs::path(ASHGROVE_SOURCE_DIR) / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FuzzSceneCorpus, SeedsLoad) {
    auto files = FilesIn("scene-corpus");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) EXPECT_EQ(fuzz::LoadContent(test::ReadBytes(f), dir_), "") << f;
}

TEST_F(FuzzSceneCorpus, RegressionsAreHandled) {
    auto files = FilesIn("scene-regressions");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        EXPECT_NO_THROW(fuzz::CheckContentLoader(test::ReadBytes(f), dir_));  // aborts on a broken property
    }
}

TEST_F(FuzzSceneCorpus, MessagesShowFileBytesEscaped) {
    struct Case {
        std::string input;
        std::string shown;  ///< how the message quotes the bytes
    };
    const Case cases[] = {
        {std::string("0{\"objects\": [{\"name\": \"a\", \"k\\u0000\\u001b[2J\": 1}]}"), "k\\x00\\x1b[2J"},
        {"1{\"kind\": \"Axe\\u007f\\u0007\", \"data\": {}}", "Axe\\x7f\\x07"},
        {"2[{\"at\": 1, \"action\": \"go\\u0000\"}]", "go\\x00"},
        {"0{\"scene\": \"x\", \"bad\xff\": 1}", "bad\\xff"},  // not UTF-8: the parser quotes what it read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string m = fuzz::LoadContent(c.input, dir_);
        ASSERT_FALSE(m.empty()) << "loaded";
        EXPECT_NE(m.find(c.shown), std::string::npos) << m;
        for (char raw : {'\0', '\x1b', '\x07', '\x7f', '\xff'}) EXPECT_EQ(m.find(raw), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace ash
