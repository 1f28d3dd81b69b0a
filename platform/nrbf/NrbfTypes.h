#pragma once
/// The vocabulary of MS-NRBF, the .NET binary object-graph format: record kinds, member
/// type kinds, primitive kinds, and the class layout (name, member names and types) that
/// a class record carries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash::nrbf {

/// The first byte of every record.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// How a member (or an array element) is typed in a class record's member type list.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// Kinds of BinaryArray records.
enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The type of one member: a primitive kind for Primitive and PrimitiveArray, a class
/// name for SystemClass and Class (a Class lives in the library the record names).
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitiveType = PrimitiveType::None;
    std::string className;
    int32_t libraryId = 0;  ///< Class only; set by the reader (the writer uses its one library)

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::None, {}, 0}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0};
    }
    static MemberType Class(std::string name) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), 0};
    }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, 0}; }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, 0}; }
    static MemberType PrimitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, 0};
    }

    /// Same kind, primitive and class name (library ids are not compared).
    bool SameType(const MemberType& o) const {
        return binaryType == o.binaryType && primitiveType == o.primitiveType && className == o.className;
    }
};

/// The layout a class record declares: its name, whether it is a system class (no
/// library), and its members in order.
struct ClassLayout {
    std::string name;
    bool system = false;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    /// Same member count, names and types: a record of `o` may reuse this metadata.
    bool Compatible(const ClassLayout& o) const;
};

/// Bytes a primitive occupies in the stream; 0 for the variable-length ones (Char,
/// Decimal, String) and for invalid kinds.
int PrimitiveSize(PrimitiveType p);
/// True for the kinds a member or array element may carry (Null and String excluded).
bool IsValuePrimitive(PrimitiveType p);

std::string_view RecordTypeName(RecordType t);
std::string_view BinaryTypeName(BinaryType t);
std::string_view PrimitiveTypeName(PrimitiveType p);

/// A 64-bit date-time as the format holds it: ticks in the low 62 bits, kind in the top two.
constexpr uint64_t PackDateTime(int64_t ticks, int kind) {
    return (static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (static_cast<uint64_t>(kind & 3) << 62);
}
constexpr int64_t DateTimeTicks(uint64_t raw) { return static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull); }
constexpr int DateTimeKindBits(uint64_t raw) { return static_cast<int>(raw >> 62); }
/// The largest tick count a date-time may carry (9999-12-31T23:59:59.9999999).
constexpr int64_t kMaxDateTimeTicks = 3155378975999999999LL;

}  // namespace ash::nrbf
