/*
 * Collects bytes in one string through chained calls, each adding a field or a whole record and
 * returning the builder. Wider integers and floats go through u8, least significant byte first,
 * while text is appended as it stands. Nothing checks ids, counts or record order, so a test can
 * put together a stream that breaks the format on purpose.
 */
#pragma once
// Builds MS-NRBF byte streams by hand for the reader and writer tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace ash::test {

class ByteBuilder {
public:
    ByteBuilder& u8(uint8_t v) {
        s_.push_back(static_cast<char>(v));
        return *this;
    }
    ByteBuilder& i32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteBuilder& i64(int64_t v) {
        auto u = static_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteBuilder& f32(float v) {
        uint32_t u;
        static_assert(sizeof u == sizeof v);
        __builtin_memcpy(&u, &v, 4);
        return i32(static_cast<int32_t>(u));
    }
    /// A length-prefixed string.
    ByteBuilder& str(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        // Seven bits go into each byte, lowest group first, with the top bit set while more
        // follow: a size of 300 becomes 0xAC 0x02.
        while (n >= 0x80) {
            u8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        u8(static_cast<uint8_t>(n));
        s_.append(s);
        return *this;
    }
    ByteBuilder& raw(std::string_view s) {
        s_.append(s);
        return *this;
    }
    /// The stream header with root id `root`.
    ByteBuilder& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    ByteBuilder& library(int32_t id, std::string_view name = "Lib") { return u8(12).i32(id).str(name); }
    ByteBuilder& end() { return u8(11); }

    const std::string& bytes() const { return s_; }
    size_t size() const { return s_.size(); }

private:
    std::string s_;
};

}  // namespace ash::test
