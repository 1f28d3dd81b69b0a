// The generic writer's byte layout: identifiers, string sharing, null runs, metadata
// reuse and inline value types, as the platform formatter writes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "platform/nrbf/NrbfGraph.h"
#include "platform/nrbf/NrbfWriter.h"

namespace ash::nrbf {
namespace {

using test::ByteBuilder;

// Each pass pushes one name and one type, so the two vectors stay the same length and index i
// means the same member in both. The members are called s0, s1 and so on, and n may be 0.
ClassLayout StringsLayout(int n) {
    ClassLayout l{"Strings", false, {}, {}};
    for (int i = 0; i < n; ++i) {
        l.memberNames.push_back("s" + std::to_string(i));
        l.memberTypes.push_back(MemberType::String());
    }
    return l;
}

TEST(NrbfWriter, EmptyClassIsHeaderLibraryRecordAndEnd) {
    static const ClassLayout layout{"Root", false, {}, {}};
    Writer w("Lib");
    std::string out;
    // The callback ignores its object pointer, so the address of the layout can serve as the root
    // object.
    w.Serialize(&layout, [](Writer& wr, const void*) { wr.ClassRecord(layout); }, out);
    ByteBuilder expected;
    // The root takes id 1 and the library id 2. Record type 5 holds the id, the class name and a
    // member count of 0, and the library id follows at once because there are no names or type
    // bytes to write.
    expected.header(1).library(2).u8(5).i32(1).str("Root").i32(0).i32(2).end();
    EXPECT_EQ(out, expected.bytes());
}

// Each lookup advances the id counter, except a repeat of the object looked up just
// before: "a" "a" "b" "a" "c" gives ids 3, (3), 4, (3, counter to 6), 6.
TEST(NrbfWriter, StringsAreWrittenOnceAndCounterFollowsEveryLookup) {
    // Static storage lets the lambda below use the layout without capturing it.
    static const ClassLayout layout = StringsLayout(5);
    Writer w("Lib");
    std::string out;
    w.Serialize(&layout,
                [](Writer& wr, const void*) {
                    wr.ClassRecord(layout);
                    for (const char* s : {"a", "a", "b", "a", "c"}) wr.String(s);
                },
                out);
    ByteBuilder expected;
    expected.header(1).library(2).u8(5).i32(1).str("Strings").i32(5);
    for (int i = 0; i < 5; ++i) expected.str("s" + std::to_string(i));
    // Type byte 1 marks a string member and has no extra type information, so the library id comes
    // straight after the five bytes.
    for (int i = 0; i < 5; ++i) expected.u8(1);
    expected.i32(2);
    expected.u8(6).i32(3).str("a");
    // A repeated string becomes a type 9 record that holds just the id of the first copy; its text
    // is not written again.
    expected.u8(9).i32(3);
    expected.u8(6).i32(4).str("b");
    expected.u8(9).i32(3);
    expected.u8(6).i32(6).str("c");
    expected.end();
    EXPECT_EQ(out, expected.bytes());
}

// One run length with the exact bytes its null record must have.
struct NullCase {
    int32_t nulls;
    std::string encoded;
};

class NrbfWriterNulls : public ::testing::TestWithParam<NullCase> {};

// A run of nulls in an array is one record: ObjectNull, ObjectNullMultiple256 or
// ObjectNullMultiple by its length.
TEST_P(NrbfWriterNulls, RunOfNullsIsOneRecord) {
    // The lambdas read the count without a capture, so it is static. It is assigned in a statement
    // of its own because a static initialiser runs once, and later parameters would still see the
    // first run length.
    static int32_t count;
    count = GetParam().nulls;
    static const ClassLayout layout{"Holder", false, {"items"}, {MemberType::StringArray()}};
    // The address identifies the array object; the byte itself is not read.
    static const char arrayKey = 0;
    Writer w("Lib");
    std::string out;
    w.Serialize(&layout,
                [](Writer& wr, const void*) {
                    wr.ClassRecord(layout);
                    wr.Reference(&arrayKey, [](Writer& a, const void*) {
                        // The declared length covers the nulls and the string on either side, so a
                        // run of 255 gives 257 slots.
                        a.StringArray(count + 2);
                        a.String("x");
                        for (int32_t i = 0; i < count; ++i) a.Null();
                        // A string after the nulls ends the run, which fixes its length and shows
                        // that the next record starts in the right place.
                        a.String("y");
                        a.EndArray();
                    });
                },
                out);
    ByteBuilder tail;
    // The array has id 3, "x" has 4 and "y" has 5 whatever the run length, since nulls take no id.
    tail.u8(17).i32(3).i32(count + 2).u8(6).i32(4).str("x").raw(GetParam().encoded).u8(6).i32(5).str("y").end();
    // Without this check a short output would make the unsigned subtraction wrap, and substr would
    // throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail.bytes());
}

// The values sit at the limits of the three forms: 1 has no count, 2 and 255 fit a count byte, and
// 256 needs four little-endian bytes. 70000 is 0x00011170, written 70 11 01 00. The explicit
// string lengths keep the zero bytes, at which a plain C string would end.
INSTANTIATE_TEST_SUITE_P(Runs, NrbfWriterNulls,
                         ::testing::Values(NullCase{1, std::string("\x0a", 1)},
                                           NullCase{2, std::string("\x0d\x02", 2)},
                                           NullCase{255, std::string("\x0d\xff", 2)},
                                           NullCase{256, std::string("\x0e\x00\x01\x00\x00", 5)},
                                           NullCase{70000, std::string("\x0e\x70\x11\x01\x00", 5)}));

// Later records of a class point back at its first metadata; a record whose members differ
// writes its own metadata but does not replace the first one.
TEST(NrbfWriter, MetadataIsReusedOnlyForCompatibleLayouts) {
    static const ClassLayout one{"Thing", false, {"a"}, {MemberType::Primitive(PrimitiveType::Int32)}};
    static const ClassLayout two{"Thing", false, {"a", "b"},
                                 {MemberType::Primitive(PrimitiveType::Int32), MemberType::Primitive(PrimitiveType::Int32)}};
    static const ClassLayout oneAgain = one;  // another object with the same members
    static const ClassLayout root{"Root", false, {"x", "y", "z"},
                                  {MemberType::Class("Thing"), MemberType::Class("Thing"), MemberType::Class("Thing")}};
    // Three addresses make three separate objects, so the references take ids 3, 4 and 5 after the
    // root and the library.
    static const char kx = 0, ky = 0, kz = 0;
    Writer w("Lib");
    std::string out;
    w.Serialize(&root,
                [](Writer& wr, const void*) {
                    wr.ClassRecord(root);
                    // The values must follow their class record in layout order, because an Int32
                    // is written bare, with no name or tag to tell it apart.
                    wr.Reference(&kx, [](Writer& a, const void*) { a.ClassRecord(one); a.Int32(7); });
                    wr.Reference(&ky, [](Writer& a, const void*) { a.ClassRecord(two); a.Int32(8); a.Int32(9); });
                    wr.Reference(&kz, [](Writer& a, const void*) { a.ClassRecord(oneAgain); a.Int32(10); });
                },
                out);
    Graph g;
    ReadError err;
    ASSERT_TRUE(g.Parse(out, err)) << err.ToString();
    // objects 3, 4, 5: 3 and 5 share metadata (ClassWithId), 4 has its own
    ByteBuilder third;
    // Record type 1 holds its own id 5, the metadata id 3 and then the value 10. The 3 shows that
    // the two-member class written in between did not become the one to reuse.
    third.u8(1).i32(5).i32(3).i32(10).end();
    EXPECT_EQ(out.substr(out.size() - third.size()), third.bytes());
    // There are four class objects but three sets of metadata, as the last Thing adds none.
    EXPECT_EQ(g.classCount(), 3u);  // Root, Thing(a), Thing(a, b)
}

TEST(NrbfWriter, InlineValueTypesTakeNegativeIdsFromTheSameCounter) {
    static const ClassLayout vec{"Vec", false, {"x"}, {MemberType::Primitive(PrimitiveType::Single)}};
    static const ClassLayout root{"Root", false, {"p", "s", "q"},
                                  {MemberType::Class("Vec"), MemberType::String(), MemberType::Class("Vec")}};
    Writer w("Lib");
    std::string out;
    w.Serialize(&root,
                [](Writer& wr, const void*) {
                    wr.ClassRecord(root);
                    // An inline class is written in the member's own place, so its fields must be
                    // written before the next member of the root.
                    wr.InlineClass(vec);
                    wr.Single(1.5f);
                    wr.String("s");
                    wr.InlineClass(vec);
                    wr.Single(2.5f);
                },
                out);
    ByteBuilder tail;
    // With 1 and 2 taken, the first inline value draws 3 from the counter and stores it as -3. Its
    // member x is described by 0 for a primitive and 11 for Single.
    tail.u8(5).i32(-3).str("Vec").i32(1).str("x").u8(0).u8(11).i32(2).f32(1.5f);
    tail.u8(6).i32(4).str("s");
    // The string drew 4, so the second value is -5. It points back at -3, so metadata is reused
    // through a negative id too.
    tail.u8(1).i32(-5).i32(-3).f32(2.5f).end();
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail.bytes());
}

// Primitive arrays hold raw values; object arrays hold records of any kind. Both read back.
TEST(NrbfWriter, PrimitiveAndObjectArraysReadBack) {
    static const ClassLayout root{"Root", false, {"numbers", "things"},
                                  {MemberType::PrimitiveArray(PrimitiveType::Int32), MemberType::ObjectArray()}};
    static const ClassLayout vec{"Vec", false, {"x"}, {MemberType::Primitive(PrimitiveType::Single)}};
    static const char numbers = 0, things = 0;
    Writer w("Lib");
    std::string out;
    w.Serialize(&root,
                [](Writer& wr, const void*) {
                    wr.ClassRecord(root);
                    wr.Reference(&numbers, [](Writer& a, const void*) {
                        a.PrimitiveArray(PrimitiveType::Int32, 3);
                        for (int32_t v : {7, -1, 1 << 30}) a.Int32(v);
                        a.EndArray();
                    });
                    wr.Reference(&things, [](Writer& a, const void*) {
                        // Five calls follow for four slots: Single fills the field of the inline
                        // Vec and is not an element of the array.
                        a.ObjectArray(4);
                        a.String("s");
                        a.Null();
                        a.InlineClass(vec);
                        a.Single(0.5f);
                        // No callback is needed, as the earlier Reference with this address
                        // supplied the contents.
                        a.Reference(&numbers, nullptr);
                        a.EndArray();
                    });
                },
                out);
    Graph g;
    ReadError err;
    ASSERT_TRUE(g.Parse(out, err)) << err.ToString();
    const auto* members = g.values(g.record(g.root()));
    const auto& ints = g.record(members[0].record);
    ASSERT_EQ(ints.kind, Graph::RecordKind::PrimitiveArray);
    EXPECT_EQ(ints.length, 3);
    // The graph keeps the elements as raw little-endian bytes: 7, then -1 as four ff bytes, then 1
    // << 30, whose single set bit makes the last byte 0x40.
    EXPECT_EQ(ints.text, std::string("\x07\0\0\0\xff\xff\xff\xff\0\0\0\x40", 12));
    const auto& objects = g.record(members[1].record);
    ASSERT_EQ(objects.kind, Graph::RecordKind::Array);
    const auto* e = g.values(objects);
    EXPECT_EQ(g.record(e[0].record).text, "s");
    EXPECT_EQ(e[1].kind, Graph::ValueKind::Null);
    EXPECT_EQ(g.values(g.record(e[2].record))[0].AsSingle(), 0.5f);
    EXPECT_EQ(e[3].record, members[0].record);  // the array already written, referenced
}

}  // namespace
}  // namespace ash::nrbf
