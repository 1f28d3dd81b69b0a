#pragma once
// Reading a file whole in a test.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ash::test {

/// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace ash::test
