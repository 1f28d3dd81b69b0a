#pragma once
/// An MS-NRBF stream parsed into records, with every reference resolved: the generic,
/// untyped view of a file. Nothing here creates objects of any class; a typed layer
/// walks the graph from the root and checks each record's class itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfTypes.h"

namespace ash::nrbf {

/// What went wrong while reading, and where.
struct ReadError {
    std::string message;
    uint64_t offset = 0;  ///< byte offset in the stream where the problem was found
    /// "byte 123: message".
    std::string ToString() const;
};

/// Bounds the reader enforces beyond the byte counts of the stream itself.
struct ReadLimits {
    int maxDepth = 32;  ///< records nested inside member values
};

class Graph {
public:
    enum class ValueKind : uint8_t {
        Null,       ///< ObjectNull
        NullRun,    ///< `count` nulls (array elements only)
        Primitive,  ///< a member typed as a primitive, or a MemberPrimitiveTyped record
        Object,     ///< a record (inline, or a resolved reference)
    };

    struct Value {
        ValueKind kind = ValueKind::Null;
        PrimitiveType primitive = PrimitiveType::None;
        uint32_t record = 0;  ///< Object: record index
        uint64_t bits = 0;    ///< Primitive: the raw little-endian value; NullRun: the count
        uint64_t offset = 0;  ///< where the value starts

        int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
        float AsSingle() const;
        bool AsBoolean() const { return bits != 0; }
    };

    enum class RecordKind : uint8_t { Class, String, Array, PrimitiveArray };

    struct ClassInfo {
        std::string name;
        bool system = false;
        int32_t libraryId = 0;
        std::vector<std::string> memberNames;
        std::vector<MemberType> memberTypes;
        uint64_t offset = 0;  ///< where its metadata was written

        /// Index of the member called `name`, or -1.
        int MemberIndex(std::string_view name) const;
    };

    struct Record {
        RecordKind kind = RecordKind::Class;
        int32_t id = 0;
        uint64_t offset = 0;
        uint32_t classInfo = 0;   ///< Class
        uint32_t firstValue = 0;  ///< Class: members; Array: elements (null runs collapsed)
        uint32_t valueCount = 0;
        int32_t length = 0;       ///< Array, PrimitiveArray: element count
        uint32_t elementType = 0; ///< Array, PrimitiveArray: index into types()
        std::string_view text;    ///< String: its text; PrimitiveArray: the raw element bytes
    };

    uint32_t root() const { return root_; }
    const Record& record(uint32_t index) const { return records_[index]; }
    size_t recordCount() const { return records_.size(); }
    const ClassInfo& classInfo(const Record& r) const { return classes_[r.classInfo]; }
    size_t classCount() const { return classes_.size(); }
    const MemberType& elementType(const Record& r) const { return types_[r.elementType]; }
    /// A class record's member values, or an array's elements.
    const Value* values(const Record& r) const { return values_.data() + r.firstValue; }
    /// The library name a class lives in ("" for system classes).
    std::string_view libraryName(int32_t libraryId) const;
    /// Size in bytes of the stream the graph was read from.
    uint64_t streamSize() const { return streamSize_; }

    /// Parses `bytes` (which must outlive the graph: strings point into it). Returns false
    /// with `error` set on anything malformed, truncated or beyond the limits.
    bool Parse(std::string_view bytes, ReadError& error, const ReadLimits& limits = {});

private:
    friend class GraphParser;
    uint32_t root_ = 0;
    uint64_t streamSize_ = 0;
    std::vector<Record> records_;
    std::vector<ClassInfo> classes_;
    std::vector<MemberType> types_;
    std::vector<Value> values_;
    std::vector<std::pair<int32_t, std::string>> libraries_;
};

}  // namespace ash::nrbf
