// libFuzzer target: the scene loader on arbitrary scene files, designer-data files and
// run scripts (see SceneLoaderOracle.h).
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/SceneLoaderOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // one folder per process: -jobs and -workers run several at once
    static const std::filesystem::path dir = ash::fuzz::PrepareContentDir(
        std::filesystem::temp_directory_path() / ("ashgrove-fuzz-content-" + std::to_string(getpid())),
        std::filesystem::path(ASHGROVE_SOURCE_DIR) / "data");
    ash::fuzz::CheckContentLoader(std::string_view(reinterpret_cast<const char*>(data), size), dir);
    return 0;
}
