#pragma once
/// Text taken from an input file, made safe to print in a message: printable ASCII and
/// well-formed UTF-8 stand as they are; control bytes, DEL and bytes that are not UTF-8
/// become \xNN, so a corrupt file cannot put raw NULs, terminal escapes or broken
/// characters on the user's terminal or into the log.

#include <cstdint>
#include <string>
#include <string_view>

namespace ash {

inline std::string EscapeText(std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    auto hex = [&](unsigned char b) {
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // a well-formed UTF-8 sequence (no overlong forms, no surrogates, at most U+10FFFF)
        size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok && n >= 3) {
            const auto b1 = static_cast<unsigned char>(s[i + 1]);
            if (b == 0xE0 && b1 < 0xA0) ok = false;
            if (b == 0xED && b1 >= 0xA0) ok = false;
            if (b == 0xF0 && b1 < 0x90) ok = false;
            if (b == 0xF4 && b1 >= 0x90) ok = false;
        }
        if (!ok) {
            hex(b);
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace ash
