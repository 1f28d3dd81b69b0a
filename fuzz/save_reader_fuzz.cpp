// libFuzzer target: the save file reader on arbitrary bytes (see SaveReaderOracle.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/SaveReaderOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ash::fuzz::CheckSaveReader(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
