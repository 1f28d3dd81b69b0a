#pragma once
// What the fuzzer (and the regression replay in tests/nrbf) checks for every input: the
// reader either refuses it with an error inside the stream, or gives a record that writes
// and reads back to the same bytes; and the streaming JSON printer (save show) takes the
// same decision and prints exactly the record's JSON. Anything else aborts.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/SaveJson.h"
#include "persistence/SaveJsonStream.h"
#include "persistence/SaveSerializer.h"
#include "platform/log/EscapeText.h"

namespace ash::fuzz {

/// The printer agrees with the reader on `bytes` (`data`: what the reader made of them).
inline void CheckSavePrinter(std::string_view bytes, const SavingData* data) {
    for (bool names : {false, true}) {
        SaveJsonOptions options;
        options.names = names;
        std::string text;
        nrbf::ReadError error;
        bool shown = SaveBytesToJsonText(bytes, options, text, error);
        if (!data) {
            if (shown) {
                std::fprintf(stderr, "the printer shows a file the reader refuses\n");
                std::abort();
            }
            continue;
        }
        if (!shown) {
            // only a file whose records are shared over and over may show as too much
            if (error.message.find("shows as far more values") == std::string::npos) {
                std::fprintf(stderr, "the printer refuses a readable file: %s\n", error.ToString().c_str());
                std::abort();
            }
            continue;
        }
        if (text != SaveToJson(*data, options).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) {
            std::fprintf(stderr, "the printer's text differs from the record's JSON\n");
            std::abort();
        }
    }
}

/// True when `bytes` held a readable save record (false: refused cleanly).
inline bool CheckSaveReader(std::string_view bytes) {
    nrbf::ReadError error;
    auto data = SaveSerializer::Read(bytes, error);
    CheckSavePrinter(bytes, data.get());
    if (!data) {
        if (error.message.empty() || error.offset > bytes.size() || EscapeText(error.message) != error.message) {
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
