// The MS-NRBF parser. Every count and length is checked against the bytes left before
// anything is allocated for it, nesting is bounded, null runs stay collapsed, and every
// reference must name an object of the stream: a hostile file gives an error, never a
// crash, a hang or an allocation out of proportion to its size.

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/log/EscapeText.h"
#include "platform/nrbf/NrbfGraph.h"

namespace ash::nrbf {

std::string ReadError::ToString() const { return "byte " + std::to_string(offset) + ": " + message; }

// Copies the low 32 bits into a float unchanged, without a numeric conversion: bits 0x3F800000
// give 1.0f.
float Graph::Value::AsSingle() const {
    uint32_t u = static_cast<uint32_t>(bits);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Linear search; if a name occurs twice, the first member with it wins.
int Graph::ClassInfo::MemberIndex(std::string_view name) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == name) return static_cast<int>(i);
    return -1;
}

// An id that is not in the table gives the same empty result as a system class. The view points
// into the graph's own string, so it ends with the graph or its next Parse or Index.
std::string_view Graph::libraryName(int32_t libraryId) const {
    for (const auto& [id, name] : libraries_)
        if (id == libraryId) return name;
    return {};
}

namespace {
// Stands in Value::record for a reference whose target is not looked up yet; the wanted object id
// waits in Value::bits until Resolve replaces both.
constexpr uint32_t kUnresolved = 0xFFFFFFFFu;
}

// Recursive descent over the stream, writing straight into the graph. With lazy_ set it runs the
// same checks but stores an Entry per record and drops the values. A failing method fills err_ and
// returns false, and its callers pass that up at once, so a failed graph is left half filled.
class GraphParser {
public:
    GraphParser(Graph& graph, std::string_view bytes, const ReadLimits& limits, ReadError& error, bool lazy)
        : g_(graph), s_(bytes), limits_(limits), err_(error), lazy_(lazy) {}

    bool Run() {
        // Clears what an earlier Parse or Index left behind. The fields set below must come after
        // this, or they would be wiped.
        g_ = Graph{};
        g_.streamSize_ = s_.size();
        g_.indexed_ = lazy_;
        g_.bytes_ = s_;
        // Entry keeps offsets in 32 bits, so a longer stream could not be addressed.
        if (lazy_ && s_.size() > 0xFFFFFFF0u) return FailAt(0, "the stream is too large to index (4 GiB or more)");
        // a record takes at least five bytes; most files hold many small ones
        if (!lazy_) ids_.reserve(s_.size() / 16);
        uint8_t type = 0;
        if (!U8(type, "the stream header")) return false;
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            return FailAt(0, "not an MS-NRBF stream: expected the stream header record (0), found " +
                                 std::to_string(type));
        int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!I32(rootId, "the root id") || !I32(headerId, "the header id") ||
            !I32(major, "the major version") || !I32(minor, "the minor version"))
            return false;
        // The major version starts at byte 9: one type byte, then the root id and the header id at
        // four bytes each.
        if (major != 1 || minor != 0)
            return FailAt(9, "unsupported format version " + std::to_string(major) + "." +
                                 std::to_string(minor) + " (expected 1.0)");
        // Top-level records follow one another until the message end; bytes behind that are not
        // read. Running out of bytes before it is an error.
        for (;;) {
            uint64_t at = pos_;
            if (!U8(type, "the next record (the stream ends before its message end)")) return false;
            auto rt = static_cast<RecordType>(type);
            if (rt == RecordType::MessageEnd) break;
            if (rt == RecordType::BinaryLibrary) {
                if (!ReadLibrary(at)) return false;
                continue;
            }
            if (!IsObjectRecord(rt))
                return FailAt(at, Describe(type) + " cannot stand at the top level");
            // Depth starts at 0 here. The index is dropped, since the root is found by its id at
            // the end and not by its place in the stream.
            uint32_t index = 0;
            if (!ReadObjectRecord(rt, at, 0, index)) return false;
        }
        if (lazy_) {
            // Must come before FindId, which searches the list that IndexIds sorts.
            if (!IndexIds()) return false;
            int64_t root = g_.FindId(rootId);
            if (root < 0) return FailAt(1, "the root object " + std::to_string(rootId) + " is not in the stream");
            g_.root_ = static_cast<uint32_t>(root);
            return true;
        }
        // References may point forward, so they are resolved once the last record has been read
        // and ids_ is complete.
        if (!Resolve()) return false;
        auto it = ids_.find(rootId);
        if (it == ids_.end()) return FailAt(1, "the root object " + std::to_string(rootId) + " is not in the stream");
        g_.root_ = it->second;
        return true;
    }

private:
    // Includes the two class records without member types, though they are not supported:
    // ReadObjectRecordBody then gives a message that says so, and not the general one about a
    // misplaced record.
    static bool IsObjectRecord(RecordType t) {
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    // "a MethodCall record (21)", "an unknown record (99)"
    static std::string Describe(uint8_t type) {
        auto name = RecordTypeName(static_cast<RecordType>(type));
        if (name == "unknown record") return "an unknown record (" + std::to_string(type) + ")";
        return "a " + std::string(name) + " record (" + std::to_string(type) + ")";
    }

    // ---- cursor -------------------------------------------------------------------------

    uint64_t Left() const { return s_.size() - pos_; }

    // Returns false in all cases, so that a caller can report and leave with one return statement.
    bool FailAt(uint64_t offset, std::string message) {
        err_.offset = offset;
        err_.message = std::move(message);
        return false;
    }

    // Compares with the bytes left and does not add n to pos_, so a huge n cannot wrap around. The
    // cursor moves only after this check passes, which keeps pos_ within the stream and Left()
    // from going below zero.
    bool Need(uint64_t n, const char* what) {
        if (Left() >= n) return true;
        return FailAt(pos_, std::string("truncated: ") + what + " needs " + std::to_string(n) +
                                " bytes, " + std::to_string(Left()) + " left");
    }

    bool U8(uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = static_cast<uint8_t>(s_[pos_++]);
        return true;
    }

    bool Bits(int n, uint64_t& v, const char* what) {
        if (!Need(n, what)) return false;
        v = 0;
        // Little-endian: the bytes 2A 01 00 00 give 0x12A, or 298. The cast through uint8_t stops
        // a char of 0x80 or more from being sign-extended over the higher bits.
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(s_[pos_ + i])) << (8 * i);
        pos_ += n;
        return true;
    }

    bool I32(int32_t& v, const char* what) {
        uint64_t b = 0;
        if (!Bits(4, b, what)) return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(b));
        return true;
    }

    // For lengths and counts, where a negative number has no meaning. The error points at the
    // number itself, not behind it.
    bool Count(int32_t& v, const char* what) {
        uint64_t at = pos_;
        if (!I32(v, what)) return false;
        if (v < 0) return FailAt(at, std::string("negative ") + what + " " + std::to_string(v));
        return true;
    }

    // length-prefixed text: 7 bits per byte, at most 5 bytes, then the UTF-8 bytes
    bool Str(std::string_view& out, const char* what) {
        uint64_t at = pos_;
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(b, what)) return false;
            // Four prefix bytes carry 28 bits, and the fifth may add three more, so a length stays
            // within 31 bits and fits an int32_t. The mask also catches a continuation bit on the
            // fifth byte.
            if (i == 4 && (b & 0xF8) != 0) return FailAt(at, std::string("bad length prefix of ") + what);
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
            if (i == 4) return FailAt(at, std::string("bad length prefix of ") + what);
        }
        if (len > 0x7FFFFFFFu) return FailAt(at, std::string("bad length prefix of ") + what);
        if (!Need(len, what)) return false;
        // A view into the stream, not a copy; callers that must own the text make a std::string of
        // it.
        out = s_.substr(pos_, len);
        pos_ += len;
        return true;
    }

    // ---- records ------------------------------------------------------------------------

    bool ReadLibrary(uint64_t at) {
        int32_t id = 0;
        std::string_view name;
        if (!I32(id, "the library id") || !Str(name, "the library name")) return false;
        if (libs_.count(id)) return FailAt(at, "library id " + std::to_string(id) + " defined twice");
        // size() is read before the append below, so it is the index the new library is about to
        // get.
        libs_.emplace(id, g_.libraries_.size());
        g_.libraries_.emplace_back(id, std::string(name));
        return true;
    }

    // Refuses id 0 and, in the parsed form, an id that is already taken. Fills ids_, from which
    // Resolve and the root lookup work, so a new kind of record must be registered too, or
    // references to it would fail.
    bool Register(int32_t id, uint32_t index, uint64_t at) {
        if (id == 0) return FailAt(at, "object id 0 (reserved for null)");
        if (lazy_) return true;  // repeats are found once every record is indexed
        if (!ids_.emplace(id, index).second) return FailAt(at, "object id " + std::to_string(id) + " defined twice");
        return true;
    }

    // Wraps the body so that the end is noted in one place for all record kinds, after everything
    // nested has been read. ValuesOf uses that end to jump over a nested record. The entry is
    // looked up by index because nested records may have moved the vector.
    bool ReadObjectRecord(RecordType rt, uint64_t at, int depth, uint32_t& index) {
        if (!ReadObjectRecordBody(rt, at, depth, index)) return false;
        if (lazy_) g_.entries_[index].end = static_cast<uint32_t>(pos_);
        return true;
    }

    bool ReadObjectRecordBody(RecordType rt, uint64_t at, int depth, uint32_t& index) {
        // Bounds the recursion, and so the stack. A top-level record has depth 0 and a record
        // inside its values depth 1; with the default limit of 32, depth 32 is still read and 33
        // is refused.
        if (depth > limits_.maxDepth)
            return FailAt(at, "records nested deeper than " + std::to_string(limits_.maxDepth));
        switch (rt) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return ReadClass(rt, at, depth, index);
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                return FailAt(at, "class records without member types are not supported");
            case RecordType::BinaryObjectString: {
                int32_t id = 0;
                std::string_view text;
                if (!I32(id, "the string id") || !Str(text, "the string")) return false;
                index = NewRecord(Graph::RecordKind::String, id, at);
                if (lazy_) {
                    // NewRecord took the body from the cursor, which is already behind the text
                    // here, so it is set back to where the text starts.
                    g_.entries_[index].body = static_cast<uint32_t>(text.data() - s_.data());
                    g_.entries_[index].length = static_cast<int32_t>(text.size());
                } else {
                    g_.records_[index].text = text;
                }
                return Register(id, index, at);
            }
            case RecordType::ArraySinglePrimitive: {
                int32_t id = 0, length = 0;
                uint8_t prim = 0;
                if (!I32(id, "the array id") || !Count(length, "array length") || !U8(prim, "the element type"))
                    return false;
                return ReadPrimitiveArray(at, id, length, static_cast<PrimitiveType>(prim), index);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = 0, length = 0;
                if (!I32(id, "the array id") || !Count(length, "array length")) return false;
                // These two records carry no element type of their own; the record type implies
                // it.
                MemberType t = rt == RecordType::ArraySingleString ? MemberType::String() : MemberType::Object();
                return ReadObjectArray(at, id, length, std::move(t), depth, index);
            }
            case RecordType::BinaryArray: return ReadBinaryArray(at, depth, index);
            default: return FailAt(at, "unexpected " + Describe(static_cast<uint8_t>(rt)));
        }
    }

    // Call it with the cursor just behind the header, since that position becomes the body of an
    // indexed record, and before reading nested records. A parent then gets a lower index than
    // what it holds and the entries stay ordered by offset, which EntryAt needs for its binary
    // search.
    uint32_t NewRecord(Graph::RecordKind kind, int32_t id, uint64_t at) {
        if (lazy_) {
            Graph::Entry e;
            e.offset = static_cast<uint32_t>(at);
            e.body = static_cast<uint32_t>(pos_);
            e.id = id;
            // The four kinds fit in the top two bits: Array is 2 and gives 0x80000000. The 30 bits
            // below stay zero until the class or element type is or-ed in.
            e.info = static_cast<uint32_t>(kind) << 30;
            g_.entries_.push_back(e);
            return static_cast<uint32_t>(g_.entries_.size() - 1);
        }
        Graph::Record r;
        r.kind = kind;
        r.id = id;
        r.offset = at;
        g_.records_.push_back(r);
        return static_cast<uint32_t>(g_.records_.size() - 1);
    }

    // The caller sets t.binaryType first; it decides whether more bytes follow. Types that need no
    // further information consume nothing.
    bool ReadTypeInfo(MemberType& t, const char* what) {
        uint64_t at = pos_;
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                uint8_t p = 0;
                if (!U8(p, what)) return false;
                t.primitiveType = static_cast<PrimitiveType>(p);
                if (!IsValuePrimitive(t.primitiveType))
                    return FailAt(at, "invalid primitive type " + std::to_string(p));
                return true;
            }
            case BinaryType::SystemClass: {
                std::string_view name;
                if (!Str(name, what)) return false;
                t.className = std::string(name);
                return true;
            }
            case BinaryType::Class: {
                std::string_view name;
                if (!Str(name, what) || !I32(t.libraryId, "the class's library id")) return false;
                t.className = std::string(name);
                // A library must be defined earlier in the stream than the first class that names
                // it.
                if (!libs_.count(t.libraryId))
                    return FailAt(at, "class " + EscapeText(t.className) + " names unknown library " + std::to_string(t.libraryId));
                return true;
            }
            default: return true;
        }
    }

    // Reads the class metadata or finds it by an earlier object's id, then makes the record, then
    // reads one value per member. In the parsed form the values go into the graph; in the indexed
    // form they are read just to check them and to move the cursor.
    bool ReadClass(RecordType rt, uint64_t at, int depth, uint32_t& index) {
        int32_t id = 0;
        if (!I32(id, "the object id")) return false;
        uint32_t cls = 0;
        if (rt == RecordType::ClassWithId) {
            int32_t metadataId = 0;
            if (!I32(metadataId, "the metadata id")) return false;
            // classIds_ holds the objects that wrote their metadata out. An object that borrowed
            // its own class is not in it, so its id is not accepted here.
            auto it = classIds_.find(metadataId);
            if (it == classIds_.end())
                return FailAt(at, "object " + std::to_string(id) + " refers to the class of object " +
                                      std::to_string(metadataId) + ", which was not defined before");
            cls = it->second;
        } else {
            Graph::ClassInfo info;
            info.offset = at;
            info.system = rt == RecordType::SystemClassWithMembersAndTypes;
            std::string_view name;
            int32_t count = 0;
            if (!Str(name, "the class name") || !Count(count, "member count")) return false;
            info.name = std::string(name);
            // each member needs at least a name length byte and a type byte
            if (static_cast<uint64_t>(count) * 2 > Left())
                return FailAt(pos_, "truncated: " + std::to_string(count) + " members of " + EscapeText(info.name) +
                                        " cannot fit in the " + std::to_string(Left()) + " bytes left");
            info.memberNames.reserve(count);
            info.memberTypes.resize(count);
            for (int32_t i = 0; i < count; ++i) {
                std::string_view member;
                if (!Str(member, "a member name")) return false;
                info.memberNames.emplace_back(member);
            }
            // The type bytes of the whole class come first and the extra information for them
            // follows as a second block, so this takes two passes over the members.
            for (int32_t i = 0; i < count; ++i) {
                uint64_t tat = pos_;
                uint8_t bt = 0;
                if (!U8(bt, "a member type")) return false;
                // Checked before the cast, so that later code meets no BinaryType outside the
                // enum.
                if (bt > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                    return FailAt(tat, "invalid member type " + std::to_string(bt) + " for " + EscapeText(info.name) + "." +
                                           EscapeText(info.memberNames[i]));
                info.memberTypes[i].binaryType = static_cast<BinaryType>(bt);
            }
            for (int32_t i = 0; i < count; ++i)
                if (!ReadTypeInfo(info.memberTypes[i], "member type information")) return false;
            // System classes have no library id in the stream; theirs stays 0.
            if (!info.system) {
                uint64_t lat = pos_;
                if (!I32(info.libraryId, "the library id")) return false;
                if (!libs_.count(info.libraryId))
                    return FailAt(lat, "class " + EscapeText(info.name) + " names unknown library " +
                                           std::to_string(info.libraryId));
            }
            g_.classes_.push_back(std::move(info));
            cls = static_cast<uint32_t>(g_.classes_.size() - 1);
        }
        // Made after the metadata and before the values: the body of an indexed record must be its
        // first member value, and nested records must get higher indices.
        index = NewRecord(Graph::RecordKind::Class, id, at);
        if (!Register(id, index, at)) return false;
        // Entered before the members are read, so that an object nested in this one can already
        // borrow its class, as the second node of a linked list does.
        if (rt != RecordType::ClassWithId) classIds_.emplace(id, cls);

        size_t count = g_.classes_[cls].memberTypes.size();
        // A member value takes at least one byte. Without this check, a small record borrowing a
        // class with many members could make the resize below allocate far more than the stream
        // can fill.
        if (count > Left())
            return FailAt(pos_, "truncated: the " + std::to_string(count) + " member values of " +
                                    EscapeText(g_.classes_[cls].name) + " cannot fit in the bytes left");
        if (lazy_) {
            // The class index shares info with the two kind bits, so it must stay within the lower
            // 30.
            if (cls > Graph::kIndexMask) return FailAt(at, "too many classes to index");
            g_.entries_[index].info |= cls;
            for (size_t i = 0; i < count; ++i) {
                Graph::Value v;
                const BinaryType kind = g_.classes_[cls].memberTypes[i].binaryType;
                const PrimitiveType primitive = g_.classes_[cls].memberTypes[i].primitiveType;
                // The false argument refuses null runs, since a member holds exactly one value.
                // The depth grows by one for whatever is nested in it.
                if (kind == BinaryType::Primitive ? !ReadPrimitive(primitive, v) : !ReadValueRecord(v, false, depth + 1))
                    return false;
            }
            return true;
        }
        uint32_t first = static_cast<uint32_t>(g_.values_.size());
        // Takes the slots for the members before reading them, so they stay side by side while
        // nested records append behind. Three members starting at 10 keep 10 to 12, and a nested
        // object's members begin at 13 or later.
        g_.values_.resize(g_.values_.size() + count);
        g_.records_[index].classInfo = cls;
        g_.records_[index].firstValue = first;
        g_.records_[index].valueCount = static_cast<uint32_t>(count);
        for (size_t i = 0; i < count; ++i) {
            Graph::Value v;
            // by value: reading a value may add classes and move the table
            const BinaryType kind = g_.classes_[cls].memberTypes[i].binaryType;
            const PrimitiveType primitive = g_.classes_[cls].memberTypes[i].primitiveType;
            if (kind == BinaryType::Primitive) {
                if (!ReadPrimitive(primitive, v)) return false;
            } else {
                if (!ReadValueRecord(v, false, depth + 1)) return false;
            }
            // Indexed afresh each time: nested values may have grown the vector, and a pointer
            // taken before the loop would dangle.
            g_.values_[first + i] = v;
        }
        return true;
    }

    // Sets the offset to the first byte of the value itself. Types with a fixed size are kept as
    // raw bits; Char and Decimal vary in length and are handled one by one.
    bool ReadPrimitive(PrimitiveType p, Graph::Value& v) {
        v.kind = Graph::ValueKind::Primitive;
        v.primitive = p;
        v.offset = pos_;
        int size = PrimitiveSize(p);
        if (size > 0) return Bits(size, v.bits, "a primitive value");
        if (p == PrimitiveType::Char) {
            uint8_t b0 = 0;
            if (!U8(b0, "a character")) return false;
            // -1 stands for a byte that cannot begin a character: a continuation byte (80 to BF),
            // or F8 and above.
            int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
            if (extra < 0) return FailAt(v.offset, "invalid UTF-8 character");
            // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F,
            // which leaves 3; the loop shifts in 0x29 and gives 0xE9.
            uint32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
            for (int i = 0; i < extra; ++i) {
                uint8_t b = 0;
                if (!U8(b, "a character")) return false;
                if ((b & 0xC0) != 0x80) return FailAt(v.offset, "invalid UTF-8 character");
                cp = (cp << 6) | (b & 0x3F);
            }
            v.bits = cp;
            return true;
        }
        if (p == PrimitiveType::Decimal) {
            std::string_view text;
            if (!Str(text, "a decimal")) return false;
            // A Value has no room for text, so it holds where the text lies: the offset in the
            // upper 32 bits and the byte length in the lower. Text of 4 bytes at offset 100 gives
            // (100 << 32) | 4.
            v.bits = (static_cast<uint64_t>(text.data() - s_.data()) << 32) | text.size();
            return true;
        }
        return FailAt(pos_, "invalid primitive type " + std::to_string(static_cast<int>(p)));
    }

    // a record standing where a member value or an array element is expected
    bool ReadValueRecord(Graph::Value& v, bool inArray, int depth) {
        // Goes round again only after a library record, which may stand before a value without
        // being one. Each round consumes bytes, so the loop ends.
        for (;;) {
            uint64_t at = pos_;
            uint8_t type = 0;
            if (!U8(type, "a value record")) return false;
            v.offset = at;
            auto rt = static_cast<RecordType>(type);
            switch (rt) {
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary(at)) return false;
                    continue;
                case RecordType::ObjectNull: v.kind = Graph::ValueKind::Null; return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // A member takes exactly one value, and the values of an object are matched to
                    // its members by position; a run would shift those after it.
                    if (!inArray) return FailAt(at, "a run of nulls outside an array");
                    int32_t n = 0;
                    if (rt == RecordType::ObjectNullMultiple256) {
                        uint8_t b = 0;
                        if (!U8(b, "the null count")) return false;
                        n = b;
                    } else if (!I32(n, "the null count")) {
                        return false;
                    }
                    // A run of 0 would not fill any element, and a negative one, possible in the
                    // four-byte form, would undo the count kept by ReadObjectArray.
                    if (n < 1) return FailAt(at, "a run of " + std::to_string(n) + " nulls");
                    v.kind = Graph::ValueKind::NullRun;
                    v.bits = static_cast<uint64_t>(n);
                    return true;
                }
                case RecordType::MemberReference: {
                    int32_t id = 0;
                    if (!I32(id, "the referenced id")) return false;
                    v.kind = Graph::ValueKind::Object;
                    // The target may come later in the stream, so the id is parked in bits for
                    // Resolve, even if the object has been read already.
                    v.record = kUnresolved;
                    v.bits = static_cast<uint32_t>(id);
                    // The value is dropped in the indexed form, so the id and its offset are kept
                    // here for the check in IndexIds.
                    if (lazy_) references_.emplace_back(id, static_cast<uint32_t>(at));
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    uint8_t p = 0;
                    if (!U8(p, "the primitive type")) return false;
                    if (!IsValuePrimitive(static_cast<PrimitiveType>(p)))
                        return FailAt(at + 1, "invalid primitive type " + std::to_string(p));
                    // ReadPrimitive sets the offset to the payload, while the value of a typed
                    // record starts at its type byte.
                    uint64_t keep = v.offset;
                    if (!ReadPrimitive(static_cast<PrimitiveType>(p), v)) return false;
                    v.offset = keep;
                    return true;
                }
                default:
                    if (!IsObjectRecord(rt))
                        return FailAt(at, Describe(type) + " where a value is expected");
                    uint32_t index = 0;
                    if (!ReadObjectRecord(rt, at, depth, index)) return false;
                    v.kind = Graph::ValueKind::Object;
                    // An inline record is stored as a plain object value, like a resolved
                    // reference, so readers of the graph need not tell the two apart.
                    v.record = index;
                    return true;
            }
        }
    }

    bool ReadPrimitiveArray(uint64_t at, int32_t id, int32_t length, PrimitiveType p, uint32_t& index) {
        if (!IsValuePrimitive(p)) return FailAt(at, "invalid array element type " + std::to_string(static_cast<int>(p)));
        index = NewRecord(Graph::RecordKind::PrimitiveArray, id, at);
        if (!Register(id, index, at)) return false;
        // The cursor is at the first element now; the raw bytes from here to the last element
        // become the record's text.
        uint64_t start = pos_;
        int size = PrimitiveSize(p);
        if (size > 0) {
            // Multiplied in 64 bits: 2,000,000,000 elements of 8 bytes are 16,000,000,000, which
            // would overflow an int32_t.
            if (!Need(static_cast<uint64_t>(length) * size, "the array elements")) return false;
            pos_ += static_cast<uint64_t>(length) * size;
        } else {
            // Elements of varying width take at least one byte each, so a length beyond the bytes
            // left fails at once. The loop then checks them one by one, as that is the only way to
            // find where the array ends.
            if (!Need(static_cast<uint64_t>(length), "the array elements")) return false;
            for (int32_t i = 0; i < length; ++i) {
                Graph::Value v;
                if (!ReadPrimitive(p, v)) return false;
            }
        }
        g_.types_.push_back(MemberType::Primitive(p));
        if (lazy_) {
            auto& e = g_.entries_[index];
            e.length = length;
            // The index of the type just added; each array adds its own entry to types_, even if
            // an equal one exists.
            e.info |= static_cast<uint32_t>(g_.types_.size() - 1) & Graph::kIndexMask;
            return true;
        }
        auto& r = g_.records_[index];
        r.length = length;
        r.elementType = static_cast<uint32_t>(g_.types_.size() - 1);
        r.text = s_.substr(start, pos_ - start);
        return true;
    }

    bool ReadObjectArray(uint64_t at, int32_t id, int32_t length, MemberType elementType, int depth,
                         uint32_t& index) {
        index = NewRecord(Graph::RecordKind::Array, id, at);
        if (!Register(id, index, at)) return false;
        g_.types_.push_back(std::move(elementType));
        // Taken now, because arrays nested in the elements add types of their own and this one
        // would no longer be the last.
        uint32_t typeIndex = static_cast<uint32_t>(g_.types_.size() - 1);
        if (scratch_.size() <= static_cast<size_t>(depth)) scratch_.resize(depth + 1);
        // Elements are collected in a buffer kept per depth and reused by later arrays at that
        // depth. It is moved out first, since a nested array may resize scratch_ and invalidate a
        // reference into it. Both exits that succeed put it back.
        std::vector<Graph::Value> elements = std::move(scratch_[depth]);
        elements.clear();
        int64_t filled = 0;
        // Counts elements, not records: a run of nulls adds its whole length but takes a single
        // Value.
        while (filled < length) {
            Graph::Value v;
            if (!ReadValueRecord(v, true, depth + 1)) return false;
            int64_t n = v.kind == Graph::ValueKind::NullRun ? static_cast<int64_t>(v.bits) : 1;
            // With 3 of 5 elements filled, a run of 3 would make 6, so it is refused and not cut
            // short.
            if (filled + n > length)
                return FailAt(v.offset, "a run of " + std::to_string(n) + " nulls overruns the array of " +
                                            std::to_string(length));
            filled += n;
            if (!lazy_) elements.push_back(v);
        }
        if (lazy_) {
            auto& e = g_.entries_[index];
            e.length = length;
            e.info |= typeIndex & Graph::kIndexMask;
            scratch_[depth] = std::move(elements);
            return true;
        }
        // Looked up only after the elements have been read, because nested records may have moved
        // the vector.
        auto& r = g_.records_[index];
        r.length = length;
        r.elementType = typeIndex;
        // Nested records have stored their values by now, so this array's elements go in as one
        // unbroken block behind them. ReadClass does it the other way round and takes its slots
        // first, as its count is known.
        r.firstValue = static_cast<uint32_t>(g_.values_.size());
        r.valueCount = static_cast<uint32_t>(elements.size());
        g_.values_.insert(g_.values_.end(), elements.begin(), elements.end());
        scratch_[depth] = std::move(elements);
        return true;
    }

    bool ReadBinaryArray(uint64_t at, int depth, uint32_t& index) {
        int32_t id = 0, rank = 0, length = 0;
        uint8_t arrayType = 0, bt = 0;
        if (!I32(id, "the array id") || !U8(arrayType, "the array kind") || !I32(rank, "the array rank"))
            return false;
        // Other kinds and ranks carry more fields after the rank, so reading on as if they were
        // single arrays would lose the place in the stream.
        if (arrayType != static_cast<uint8_t>(BinaryArrayType::Single) || rank != 1)
            return FailAt(at, "only single-dimension arrays are supported (kind " + std::to_string(arrayType) +
                                  ", rank " + std::to_string(rank) + ")");
        if (!Count(length, "array length") || !U8(bt, "the element type")) return false;
        if (bt > static_cast<uint8_t>(BinaryType::PrimitiveArray))
            return FailAt(pos_ - 1, "invalid element type " + std::to_string(bt));
        MemberType t;
        t.binaryType = static_cast<BinaryType>(bt);
        if (!ReadTypeInfo(t, "the element type information")) return false;
        // Primitive elements are raw bytes without a record each, so they give the same
        // PrimitiveArray record as ArraySinglePrimitive does.
        if (t.binaryType == BinaryType::Primitive) return ReadPrimitiveArray(at, id, length, t.primitiveType, index);
        return ReadObjectArray(at, id, length, std::move(t), depth, index);
    }

    // Replaces the parked ids by record indices, in one pass over the values after the last record
    // is read. Inline objects already have their index and are passed over.
    bool Resolve() {
        for (auto& v : g_.values_) {
            if (v.kind != Graph::ValueKind::Object || v.record != kUnresolved) continue;
            int32_t id = static_cast<int32_t>(static_cast<uint32_t>(v.bits));
            auto it = ids_.find(id);
            if (it == ids_.end())
                return FailAt(v.offset, "reference to object " + std::to_string(id) + ", which is not in the stream");
            v.record = it->second;
            // Clears the parked id, so that a resolved reference looks like an inline object.
            v.bits = 0;
        }
        return true;
    }

    // the indexed form: every object id once, every reference to one of them
    bool IndexIds() {
        auto& order = g_.byId_;
        order.resize(g_.entries_.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto& entries = g_.entries_;
        // Entries are in stream order and a stable sort keeps that order among equal ids, so a
        // repeated id stands behind its first use.
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return entries[a].id < entries[b].id; });
        const uint32_t* repeat = nullptr;
        // Looks for the repeat that comes first in the stream, not the one with the lowest id.
        // With ids 7, 4, 4, 7 both are repeated, and the third record is reported because it
        // starts before the fourth.
        for (size_t i = 1; i < order.size(); ++i)
            if (entries[order[i]].id == entries[order[i - 1]].id &&
                (!repeat || entries[order[i]].offset < entries[*repeat].offset))
                repeat = &order[i];
        if (repeat)
            return FailAt(entries[*repeat].offset,
                          "object id " + std::to_string(entries[*repeat].id) + " defined twice");
        // Needs byId_ sorted, as FindId searches it. References were noted in stream order, so the
        // error names the first one without a target.
        for (const auto& [id, at] : references_)
            if (g_.FindId(id) < 0)
                return FailAt(at, "reference to object " + std::to_string(id) + ", which is not in the stream");
        references_.clear();
        references_.shrink_to_fit();
        return true;
    }

    // Filled in place and not owned, like the stream, the limits and the error: the parser must
    // not outlive the Parse or Index call that made it.
    Graph& g_;
    std::string_view s_;
    const ReadLimits& limits_;
    ReadError& err_;
    bool lazy_ = false;
    std::vector<std::pair<int32_t, uint32_t>> references_;  ///< indexed form: id, offset
    // Next byte to read; at most s_.size(), which Left() relies on.
    uint64_t pos_ = 0;
    // Object id to record index; stays empty in the indexed form, where byId_ takes its place.
    std::unordered_map<int32_t, uint32_t> ids_;
    // Object id to index in classes_, for objects that wrote their class metadata out.
    std::unordered_map<int32_t, uint32_t> classIds_;
    // Ids of the libraries defined so far, to refuse repeats and classes that name an unknown one.
    std::unordered_map<int32_t, size_t> libs_;
    // Element buffers of ReadObjectArray, one per nesting depth, so that an outer array's elements
    // are not overwritten by an inner one.
    std::vector<std::vector<Graph::Value>> scratch_;
};

// Replaces whatever the graph held, also when it fails, so after false nothing but the error is of
// use.
bool Graph::Parse(std::string_view bytes, ReadError& error, const ReadLimits& limits) {
    GraphParser parser(*this, bytes, limits, error, false);
    return parser.Run();
}

// Runs the same parser with lazy_ set, so both forms go through the same record checks. Repeated
// ids and missing targets are found at the end, by IndexIds.
bool Graph::Index(std::string_view bytes, ReadError& error, const ReadLimits& limits) {
    GraphParser parser(*this, bytes, limits, error, true);
    return parser.Run();
}

}  // namespace ash::nrbf
