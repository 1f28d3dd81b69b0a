/*
 * Compares class layouts member by member and maps the format's one-byte type codes to stream
 * sizes, to a yes or no on whether a value may carry them, and to printable names. The functions
 * read only their arguments, so they need no order of calls and no locking. Each switch has a
 * fallback, since an enum over a byte can hold numbers that no enumerator has. The names are views
 * of string literals and stay valid for the whole run.
 */
#include "platform/nrbf/NrbfTypes.h"

namespace ash::nrbf {

// Neither the class name nor the system flag is compared, so a caller must match those itself.
// Order counts: members a, b against b, a are not compatible.
bool ClassLayout::Compatible(const ClassLayout& o) const {
    // Equal counts keep index i inside the other layout's lists. The loop runs over the names, so
    // a layout must hold one type per name.
    if (memberNames.size() != o.memberNames.size() || memberTypes.size() != o.memberTypes.size())
        return false;
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] != o.memberNames[i]) return false;
        // An Int32 member against an Int64 one fails here: both are of kind Primitive, but the
        // primitive types differ.
        if (!memberTypes[i].SameType(o.memberTypes[i])) return false;
    }
    return true;
}

int PrimitiveSize(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Char and Decimal end here as well as None, Null, String and undefined codes such as 4,
        // so 0 alone does not mean invalid; IsValuePrimitive tells them apart. Check for 0 before
        // dividing a byte count by the size.
        default: return 0;
    }
}

bool IsValuePrimitive(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64: return true;
        default: return false;
    }
}

// With no default label, compilers that check enum switches can report an enumerator left out
// here.
std::string_view RecordTypeName(RecordType t) {
    switch (t) {
        case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    // Reached by numbers in the gap from 18 to 20 and by those above 22.
    return "unknown record";
}

std::string_view BinaryTypeName(BinaryType t) {
    switch (t) {
        case BinaryType::Primitive: return "Primitive";
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return "SystemClass";
        case BinaryType::Class: return "Class";
        case BinaryType::ObjectArray: return "ObjectArray";
        case BinaryType::StringArray: return "StringArray";
        case BinaryType::PrimitiveArray: return "PrimitiveArray";
    }
    return "unknown type";
}

std::string_view PrimitiveTypeName(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::None: return "None";
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    // Code 4 and those from 19 up get this text, while None and Null have names of their own.
    return "unknown primitive";
}

}  // namespace ash::nrbf
