// The save file on disk: its path, atomic replacement, a missing file as a first start,
// and an unreadable file reported and kept aside.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SaveSamples.h"
#include "persistence/SaveFile.h"
#include "tests/support/LogClaims.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the process and the test, so a test can
// check exactly which files are left in it.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) /
                  ("ashgrove-save-" + std::to_string(getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A missing file reads as an empty string, so a comparison with saved bytes fails on it too.
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

    fs::path folder_;
};

TEST_F(SaveFileTest, PathIsTheFolderTextFollowedBySavedData) {
    SaveFile file(folder_.string());
    EXPECT_EQ(file.path(), folder_.string() + "/SavedData");
    EXPECT_EQ(file.corruptPath(), folder_.string() + "/SavedData.corrupt");
}

TEST_F(SaveFileTest, MissingFileReadsAsFirstStart) {
    SaveFile file(folder_.string());
    EXPECT_FALSE(file.Exists());
    auto r = file.Read();
    // Missing has its own status and leaves the error empty, so a first start can be told from a
    // damaged save.
    EXPECT_EQ(r.status, SaveFile::ReadStatus::Missing);
    EXPECT_FALSE(r.data);
    EXPECT_TRUE(r.error.empty());
}

TEST_F(SaveFileTest, WriteThenReadGivesTheRecordAndLeavesNoTemporaryFile) {
    SaveFile file(folder_.string());
    auto sample = test::MakeSample("full");
    std::string error;
    ASSERT_TRUE(file.Write(*sample, &error)) << error;
    EXPECT_TRUE(file.Exists());
    auto r = file.Read();
    ASSERT_EQ(r.status, SaveFile::ReadStatus::Loaded) << r.error;
    // DiffSaves describes the differences as text, so an empty string means the records agree.
    EXPECT_EQ(test::DiffSaves(*sample, *r.data), "");
    // A temporary file that was neither renamed nor removed would turn up here under a second
    // name.
    for (const auto& entry : fs::directory_iterator(folder_)) EXPECT_EQ(entry.path().filename(), "SavedData");
}

TEST_F(SaveFileTest, FailedWriteLeavesThePreviousSaveWhole) {
    SaveFile file(folder_.string());
    ASSERT_TRUE(file.Write(*test::MakeSample("full")));
    std::string before = Slurp(file.path());
    // the temporary file cannot be created: the write fails before touching the save
    fs::create_directories(file.path() + ".tmp");
    std::string error;
    // A different sample is written this time, so any of its bytes that reached the old file would
    // show in the comparison below.
    EXPECT_FALSE(file.Write(*test::MakeSample("enums"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Slurp(file.path()), before);
}

TEST_F(SaveFileTest, UnreadableFileIsReportedAndKeptAside) {
    // The expected log line is declared before the Read that produces it.
    test::ExpectLogged("Save file unreadable, starting a new game: ");
    SaveFile file(folder_.string());
    ASSERT_TRUE(file.Write(*test::MakeSample("full")));
    std::string bytes = Slurp(file.path());
    // Half of the file has no closing record, so the reader runs out of bytes and can name the
    // offset where that happened.
    std::string truncated = bytes.substr(0, bytes.size() / 2);
    Spit(file.path(), truncated);
    // Read changes the disk here: it moves the bad file to the corrupt path, which frees the
    // normal path, and the error text names both places.
    auto r = file.Read();
    EXPECT_EQ(r.status, SaveFile::ReadStatus::Unreadable);
    EXPECT_FALSE(r.data);
    EXPECT_NE(r.error.find(file.path() + ": byte "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("truncated"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("kept as " + file.corruptPath()), std::string::npos) << r.error;
    EXPECT_FALSE(file.Exists());
    // The kept file must hold the damaged bytes exactly as they were found.
    EXPECT_EQ(Slurp(file.corruptPath()), truncated);
    // the next start is a first start, and saving again does not touch the kept file
    EXPECT_EQ(file.Read().status, SaveFile::ReadStatus::Missing);
    ASSERT_TRUE(file.Write(SavingData{}));
    EXPECT_EQ(Slurp(file.corruptPath()), truncated);
}

TEST_F(SaveFileTest, DeleteRemovesTheFile) {
    SaveFile file(folder_.string());
    ASSERT_TRUE(file.Write(SavingData{}));
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.Exists());
    // True means that a file was removed, so a second call with nothing left gives false.
    EXPECT_FALSE(file.Delete());
}

}  // namespace
}  // namespace ash
