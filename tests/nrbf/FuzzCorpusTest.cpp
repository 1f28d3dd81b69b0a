// Replays the fuzzer's seed corpus (fuzz/corpus: real save files, which must read) and
// its regression corpus (fuzz/regressions: inputs that once broke the reader or that are
// hostile by design) through the fuzzer's own check.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/SaveReaderOracle.h"
#include "tests/support/Files.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const char* folder) { return test::FilesIn(fs::path(ASHGROVE_SOURCE_DIR) / "fuzz" / folder); }

TEST(FuzzCorpus, SeedsAreReadableSaves) {
    auto files = FilesIn("corpus");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) EXPECT_TRUE(fuzz::CheckSaveReader(test::ReadBytes(f))) << f;
}

TEST(FuzzCorpus, RegressionsAreHandled) {
    auto files = FilesIn("regressions");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        fuzz::CheckSaveReader(test::ReadBytes(f));  // aborts on a broken property
    }
}

}  // namespace
}  // namespace ash
