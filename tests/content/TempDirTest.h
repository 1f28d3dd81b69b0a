#pragma once
/// A test with its own empty temporary folder (named after the test), removed afterwards.

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ash::test {

struct TempDirTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    /// Writes `text` to `name` in the folder; returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

}  // namespace ash::test
