#pragma once
// A persistent data folder of the test's own, empty at each call: the bundled scenes save
// the game, and a test must neither read an earlier run's save nor touch the user's.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ash::test {

/// An empty folder under the system's temporary folder, named after `name` and the
/// process (tests of one program may run in parallel with another program's).
/// The folders are removed when the test program ends.
inline std::filesystem::path FreshDataDir(const std::string& name) {
    struct Made {
        std::vector<std::filesystem::path> dirs;
        ~Made() {
            std::error_code ec;
            for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
        }
    };
    static Made made;
    const auto dir = std::filesystem::temp_directory_path() / ("ashgrove-test-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    made.dirs.push_back(dir);
    return dir;
}

}  // namespace ash::test

