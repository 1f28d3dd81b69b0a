#pragma once
// What the fuzzer (and the regression replay in tests/nrbf) checks for every input: the
// reader either refuses it with an error inside the stream, or gives a record that writes
// and reads back to the same bytes. Anything else aborts.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/SaveSerializer.h"

namespace ash::fuzz {

/// True when `bytes` held a readable save record (false: refused cleanly).
inline bool CheckSaveReader(std::string_view bytes) {
    nrbf::ReadError error;
    auto data = SaveSerializer::Read(bytes, error);
    if (!data) {
        if (error.message.empty() || error.offset > bytes.size()) {
            std::fprintf(stderr, "refused without a proper error: %s\n", error.ToString().c_str());
            std::abort();
        }
        return false;
    }
    SaveSerializer serializer;
    std::string written = serializer.Write(*data);
    nrbf::ReadError again;
    auto back = SaveSerializer::Read(written, again);
    if (!back) {
        std::fprintf(stderr, "own output unreadable: %s\n", again.ToString().c_str());
        std::abort();
    }
    if (serializer.Write(*back) != written) {
        std::fprintf(stderr, "own output does not write back the same\n");
        std::abort();
    }
    return true;
}

}  // namespace ash::fuzz
