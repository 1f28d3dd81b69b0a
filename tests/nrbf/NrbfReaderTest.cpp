// The generic reader on hostile input: every malformed, truncated or oversized stream
// gives an error with its byte offset, and nothing is allocated for counts the bytes
// cannot back.

#include <gtest/gtest.h>

#include <string>

#include "ByteBuilder.h"
#include "SaveSamples.h"
#include "persistence/SaveSerializer.h"
#include "platform/nrbf/NrbfGraph.h"

namespace ash::nrbf {
namespace {

using test::ByteBuilder;

// a root class "R" with one Int32 member "v" = 7
ByteBuilder SmallClass() {
    ByteBuilder b;
    // Takes 49 bytes: 17 for the header, 9 for the library and 23 for the class. The end record is
    // left out so that callers can append their own, and SmallClass().size() is then the offset of
    // whatever follows.
    b.header(1).library(2).u8(5).i32(1).str("R").i32(1).str("v").u8(0).u8(8).i32(2).i32(7);
    return b;
}

TEST(NrbfReader, ParsesClassesStringsReferencesAndArrays) {
    ByteBuilder b;
    b.header(1).library(2);
    // R { s: String, t: String, a: String[], n: Int32 }
    b.u8(5).i32(1).str("R").i32(4).str("s").str("t").str("a").str("n");
    // The four member types come first and their extra data after them: 1, 1 and 6 need none,
    // while 0 is followed by primitive type 8, Int32. The library id closes the description.
    b.u8(1).u8(1).u8(6).u8(0).u8(8).i32(2);
    // Member s defines string 3 in place, t refers back to it, and a refers forward to array 4,
    // which is defined only after the class.
    b.u8(6).i32(3).str("hello").u8(9).i32(3).u8(9).i32(4).i32(-5);
    // Three records fill five elements: a reference, a run of 3 nulls and a single null, 1 + 3 +
    // 1.
    b.u8(17).i32(4).i32(5).u8(9).i32(3).u8(13).u8(3).u8(10);
    b.end();
    Graph g;
    ReadError err;
    ASSERT_TRUE(g.Parse(b.bytes(), err)) << err.ToString();
    const auto& root = g.record(g.root());
    ASSERT_EQ(root.kind, Graph::RecordKind::Class);
    EXPECT_EQ(g.classInfo(root).name, "R");
    EXPECT_EQ(g.libraryName(g.classInfo(root).libraryId), "Lib");
    const auto* v = g.values(root);
    ASSERT_EQ(v[0].kind, Graph::ValueKind::Object);
    EXPECT_EQ(g.record(v[0].record).text, "hello");
    EXPECT_EQ(v[1].record, v[0].record);  // the reference resolves to the same string
    EXPECT_EQ(v[3].AsInt32(), -5);
    const auto& array = g.record(v[2].record);
    ASSERT_EQ(array.kind, Graph::RecordKind::Array);
    EXPECT_EQ(array.length, 5);
    ASSERT_EQ(array.valueCount, 3u);  // the string, a run of three nulls, one null
    EXPECT_EQ(g.values(array)[1].kind, Graph::ValueKind::NullRun);
    EXPECT_EQ(g.values(array)[1].bits, 3u);
}

struct BadStream {
    const char* name;
    std::string bytes;
    const char* message;  // a part of the expected error
    // Counted from the start of the stream. Depending on the case it is the start of the offending
    // record, the offending field, or the point where the bytes run out.
    uint64_t offset;
};

// The header takes 17 bytes and library(2) 9 more, so the first record after them starts at 17 or
// 26. The expected offsets build on this, and changing either helper's layout or the default name
// "Lib" shifts them.
std::vector<BadStream> BadStreams() {
    std::vector<BadStream> v;
    v.push_back({"empty", "", "truncated", 0});
    v.push_back({"not a header", ByteBuilder().u8(7).bytes(), "not an MS-NRBF stream", 0});
    // The major version follows the record byte and two 4-byte ids: 1 + 4 + 4 = 9.
    v.push_back({"version", ByteBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes(), "version 2.0", 9});
    v.push_back({"no message end", SmallClass().bytes(), "message end", SmallClass().size()});
    v.push_back({"unknown record", ByteBuilder(SmallClass()).u8(99).bytes(), "unknown record (99)", SmallClass().size()});
    v.push_back({"method call", ByteBuilder(SmallClass()).u8(21).bytes(), "MethodCall", SmallClass().size()});
    // That the root is absent shows only once the stream has ended, yet the error points back at
    // the root id, right after the first byte.
    v.push_back({"missing root", ByteBuilder().header(5).library(2).end().bytes(), "root object 5", 1});
    v.push_back({"duplicate id",
                 ByteBuilder(SmallClass()).u8(6).i32(1).str("again").end().bytes(), "defined twice",
                 SmallClass().size()});
    v.push_back({"id zero", ByteBuilder().header(1).u8(6).i32(0).str("x").end().bytes(), "id 0", 17});
    v.push_back({"duplicate library", ByteBuilder().header(1).library(2).library(2).bytes(), "library id 2", 26});
    v.push_back({"unknown library",
                 ByteBuilder().header(1).u8(5).i32(1).str("R").i32(0).i32(9).end().bytes(), "unknown library 9", 28});
    // The reference stands at 26 + 1 + 4 + 2 + 4 + 2 + 1 + 4 = 44, and the error must name that
    // place although later records could still have defined object 42.
    v.push_back({"dangling reference",
                 ByteBuilder().header(1).library(2).u8(5).i32(1).str("R").i32(1).str("s").u8(1).i32(2).u8(9).i32(42).end().bytes(),
                 "object 42", 44});
    v.push_back({"metadata of an unknown object",
                 ByteBuilder().header(1).u8(1).i32(1).i32(77).end().bytes(), "class of object 77", 17});
    v.push_back({"negative member count",
                 ByteBuilder().header(1).library(2).u8(5).i32(1).str("R").i32(-1).bytes(), "negative member count", 33});
    // Just 4 bytes follow the count, so 2147483647 members have to be refused before any space is
    // set aside for them.
    v.push_back({"member count beyond the bytes",
                 ByteBuilder().header(1).library(2).u8(5).i32(1).str("R").i32(0x7fffffff).i32(0).bytes(), "cannot fit", 37});
    // The prefix decodes to 2097151 and ends at byte 24, where the stream ends too.
    v.push_back({"string longer than the stream", ByteBuilder().header(1).u8(6).i32(1).u8(0xff).u8(0xff).u8(0x7f).bytes(),
                 "truncated", 25});
    // Four groups fill 28 bits, so 0x7f in the fifth byte goes beyond 32.
    v.push_back({"bad length prefix", ByteBuilder().header(1).u8(6).i32(1).raw("\xff\xff\xff\xff\x7f").bytes(),
                 "bad length prefix", 22});
    v.push_back({"invalid member type",
                 ByteBuilder().header(1).library(2).u8(5).i32(1).str("R").i32(1).str("v").u8(9).bytes(),
                 "invalid member type 9", 39});
    v.push_back({"invalid primitive",
                 ByteBuilder().header(1).library(2).u8(5).i32(1).str("R").i32(1).str("v").u8(0).u8(18).bytes(),
                 "invalid primitive type 18", 40});
    // The length asks for 1 GiB of Int32 values, while 5 bytes remain from offset 27 on.
    v.push_back({"primitive array beyond the bytes",
                 ByteBuilder().header(1).u8(15).i32(1).i32(0x10000000).u8(8).i32(0).end().bytes(), "truncated", 27});
    v.push_back({"negative array length", ByteBuilder().header(1).u8(17).i32(1).i32(-4).end().bytes(),
                 "negative array length", 22});
    v.push_back({"null run overruns the array",
                 ByteBuilder().header(1).u8(17).i32(1).i32(3).u8(13).u8(4).end().bytes(), "overruns", 26});
    v.push_back({"empty null run", ByteBuilder().header(1).u8(17).i32(1).i32(3).u8(13).u8(0).end().bytes(),
                 "a run of 0 nulls", 26});
    v.push_back({"null run as a member",
                 ByteBuilder().header(1).library(2).u8(5).i32(1).str("R").i32(1).str("s").u8(1).i32(2).u8(13).u8(2).end().bytes(),
                 "outside an array", 44});
    v.push_back({"rectangular array",
                 ByteBuilder().header(1).u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(1).end().bytes(),
                 "single-dimension", 17});
    v.push_back({"untyped class record", ByteBuilder().header(1).library(2).u8(3).i32(1).str("R").i32(0).i32(2).end().bytes(),
                 "without member types", 26});
    v.push_back({"top-level null", ByteBuilder().header(1).u8(10).end().bytes(), "top level", 17});
    return v;
}

TEST(NrbfReader, RejectsMalformedStreamsWithOffsets) {
    for (const auto& c : BadStreams()) {
        SCOPED_TRACE(c.name);
        Graph g;
        ReadError err;
        EXPECT_FALSE(g.Parse(c.bytes, err));
        EXPECT_NE(err.message.find(c.message), std::string::npos) << err.ToString();
        EXPECT_EQ(err.offset, c.offset) << err.ToString();
    }
}

// inline class records nested inside member values, `depth` deep
std::string Nested(int depth) {
    ByteBuilder b;
    b.header(1).library(2);
    b.u8(5).i32(1).str("N").i32(1).str("n").u8(4).str("N").i32(2).i32(2);
    // Each level reuses the class description of object 1 and opens the next record as its own
    // member n. The ids run -3, -4, -5 and so on, so none repeats or meets the positive ids 1 and
    // 2.
    for (int i = 0; i < depth; ++i) b.u8(1).i32(-(i + 3)).i32(1);
    b.u8(10).end();
    return b.bytes();
}

TEST(NrbfReader, LimitsNesting) {
    Graph g;
    ReadError err;
    // The root counts as a level, so 31 nested records reach exactly the limit of 32. The same
    // graph is used for all three parses, so a refusal after a successful parse is covered too.
    EXPECT_TRUE(g.Parse(Nested(31), err)) << err.ToString();
    EXPECT_FALSE(g.Parse(Nested(40), err));
    EXPECT_NE(err.message.find("nested deeper than 32"), std::string::npos) << err.ToString();
    // far deeper than any stack would take: still a clean error
    EXPECT_FALSE(g.Parse(Nested(200000), err));
}

// A run of two billion nulls costs five bytes; it must stay one value in memory.
TEST(NrbfReader, KeepsHugeNullRunsCollapsed) {
    ByteBuilder b;
    // Record 14 has a 32-bit count where 13 has a single byte, and here the run fills the array
    // exactly.
    b.header(1).u8(16).i32(1).i32(0x7fffffff).u8(14).i32(0x7fffffff).end();
    Graph g;
    ReadError err;
    ASSERT_TRUE(g.Parse(b.bytes(), err)) << err.ToString();
    EXPECT_EQ(g.record(g.root()).valueCount, 1u);
}

// Every prefix of a real save file and every single-byte change of it is either read or
// refused with an offset inside the stream; none crashes (the sanitizer build watches).
TEST(NrbfReader, TruncationsAndByteFlipsNeverCrash) {
    SaveSerializer s(test::kMirrorLibrary);
    std::string bytes = s.Write(*test::MakeSample("full"));
    for (size_t n = 0; n < bytes.size(); ++n) {
        ReadError err;
        auto data = SaveSerializer::Read(std::string_view(bytes).substr(0, n), err);
        // Even the longest prefix, one byte short, has to be refused. The offset may equal n,
        // which is where a cut stream runs out.
        ASSERT_FALSE(data) << "prefix " << n;
        ASSERT_LE(err.offset, n) << err.ToString();
        ASSERT_FALSE(err.message.empty());
    }
    int refused = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // One mask changes the lowest bit, the other inverts the whole byte. A changed file may
        // still be readable, with another number in it for instance, so success is not a failure
        // here.
        for (uint8_t x : {0x01, 0xff}) {
            std::string changed = bytes;
            changed[i] = static_cast<char>(changed[i] ^ x);
            ReadError err;
            auto data = SaveSerializer::Read(changed, err);
            if (!data) {
                ++refused;
                ASSERT_LE(err.offset, changed.size()) << err.ToString();
            }
        }
    }
    // Shows that the loop really reached the refusing paths; without it, a reader that accepted
    // every change would pass.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace ash::nrbf
