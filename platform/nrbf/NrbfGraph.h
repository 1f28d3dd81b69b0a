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
    /// A record of a parsed graph (not of an indexed one: use RecordAt there).
    const Record& record(uint32_t index) const { return records_[index]; }
    size_t recordCount() const { return indexed_ ? entries_.size() : records_.size(); }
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

    /// Checks `bytes` exactly as Parse does but keeps only where each record lies (about
    /// 24 bytes a record instead of every value): values are decoded again from the bytes
    /// when asked for. For walking big files once with little memory.
    bool Index(std::string_view bytes, ReadError& error, const ReadLimits& limits = {});
    bool indexed() const { return indexed_; }

    /// Record `index`, of a parsed or an indexed graph (`firstValue` and `valueCount` are
    /// left 0 for an indexed one: use ValuesOf).
    Record RecordAt(uint32_t index) const;
    /// The member values of a class record, or an array's elements (null runs collapsed),
    /// into `out` (replacing what it held).
    void ValuesOf(uint32_t index, std::vector<Value>& out) const;

private:
    friend class GraphParser;
    /// Where an indexed record lies: its start, where its members, elements or text
    /// begin, its end; the kind in the top two bits of `info`, below them the class
    /// (Class) or element type (arrays).
    struct Entry {
        uint32_t offset = 0, body = 0, end = 0;
        int32_t id = 0;
        uint32_t info = 0;
        int32_t length = 0;  ///< arrays: element count; String: text bytes
    };
    static constexpr uint32_t kIndexMask = 0x3FFFFFFFu;
    RecordKind KindOf(const Entry& e) const { return static_cast<RecordKind>(e.info >> 30); }
    /// Index of the record with object id `id`, or -1.
    int64_t FindId(int32_t id) const;
    /// Index of the record that starts at byte `offset` (it must exist), searching from `hint`.
    uint32_t EntryAt(uint64_t offset, uint32_t hint) const;

    bool indexed_ = false;
    std::string_view bytes_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> byId_;  ///< entry indices ordered by object id
    uint32_t root_ = 0;
    uint64_t streamSize_ = 0;
    std::vector<Record> records_;
    std::vector<ClassInfo> classes_;
    std::vector<MemberType> types_;
    std::vector<Value> values_;
    std::vector<std::pair<int32_t, std::string>> libraries_;
};

}  // namespace ash::nrbf
