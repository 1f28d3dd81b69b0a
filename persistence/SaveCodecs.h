/*
 * Converts save records between C++ objects, NRBF streams and JSON by recursion over field
 * descriptors: the record walkers visit a record's fields through ForEachField and hand each to
 * its Codec, and the codecs for records, pointers and lists call the walkers or further codecs for
 * what they hold. Writing takes class layouts from a Schema, which must be the writer's context
 * beforehand. Reading passes one ReadCtx, or JsonCtx for JSON, down the recursion, with a Path
 * linked back through the callers' stack frames. A false result means the output may be half
 * filled, so callers stop at once.
 */
#pragma once
/// How each field type of the save records is written as MS-NRBF, read back from a parsed
/// graph, and shown as JSON. The descriptor tables (SaveSchema.h) pick a codec per field
/// by its C++ type; nothing else in the save code knows a field's layout.
///
/// Collections are written as the platform's generic list and dictionary would be after
/// their elements were added one by one: a list's item array has the capacity such a list
/// has and its version counts the additions; a dictionary's hash size and version follow
/// the same rule. Those bookkeeping numbers are not kept when a file is read.

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/SaveSchema.h"
#include "platform/nrbf/NrbfGraph.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/nrbf/TypeNames.h"

namespace ash::save {

using Json = nlohmann::ordered_json;

// ---- class layouts -------------------------------------------------------------------

namespace detail {
// Slot numbers are handed out process-wide in order of first use, so they can differ from run to
// run and must not be stored. The atomic counter keeps two types that ask at once on different
// threads from getting the same number.
inline int NextLayoutSlot() {
    static std::atomic<int> next{0};
    return next++;
}
// Every instantiation has its own static, set on the first call and fixed from then on, so a type
// has the same slot in every Schema.
template <typename T>
int LayoutSlot() {
    static const int slot = NextLayoutSlot();
    return slot;
}
}  // namespace detail

// Maps a type to the builder of its class layout. The general definition further down covers
// records; enumerations, lists and the dictionary parts go through empty tag types, which select
// their own specialization and so get a slot of their own.
template <typename T>
struct LayoutOf;  // static nrbf::ClassLayout Build(const Schema&)

/// The class layouts of the save classes for one library name, built on first use.
class Schema {
public:
    explicit Schema(std::string libraryName) : libraryName_(std::move(libraryName)) {}
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    const std::string& libraryName() const { return libraryName_; }
    /// "name, library" for a class of the game's library.
    std::string Qualified(std::string_view className) const { return nrbf::QualifiedName(className, libraryName_); }

    // The vector grows to the highest slot asked for and may hold gaps: if two types took slots 0
    // and 1 through another Schema, asking a new one for the second type grows it to 2 entries and
    // leaves entry 0 null. Each layout sits behind a unique_ptr, so a returned reference stays
    // valid when the vector grows. The cache is filled from a const method without a lock, so
    // threads must not share a Schema while layouts are still being built.
    template <typename T>
    const nrbf::ClassLayout& Layout() const {
        size_t slot = static_cast<size_t>(detail::LayoutSlot<T>());
        if (slot >= layouts_.size()) layouts_.resize(slot + 1);
        if (!layouts_[slot]) layouts_[slot] = std::make_unique<nrbf::ClassLayout>(LayoutOf<T>::Build(*this));
        return *layouts_[slot];
    }

private:
    std::string libraryName_;
    mutable std::vector<std::unique_ptr<nrbf::ClassLayout>> layouts_;
};

// The context pointer carries no type, so the cast relies on the writer having been given the
// address of a Schema that lives until writing is done.
inline const Schema& SchemaOf(const nrbf::Writer& w) { return *static_cast<const Schema*>(w.context()); }

// ---- error paths -----------------------------------------------------------------------

/// A field path for messages, kept on the stack while reading: "SavingData.craftItemsList[2].level".
struct Path {
    // A node points at its caller's node and views the name without copying it, so a Path must not
    // be kept after the call that made it returns.
    const Path* parent = nullptr;
    std::string_view name;
    // List elements have an empty name and an index from 0 up; -1 marks a node that is not an
    // element.
    int64_t index = -1;
    std::string Render(char rootMark = 0) const;
};

/// What a reader of a parsed graph works out once per record class: the class name
/// without assemblies, and which value slot holds each named member.
class GraphClassCache {
public:
    // The vectors get one entry per record class here and never grow, so the references and
    // pointers handed out by the methods stay valid as long as the cache does. The graph is held
    // by reference and must outlive it.
    explicit GraphClassCache(const nrbf::Graph& graph)
        : graph_(graph), names_(graph.classCount()), named_(graph.classCount(), 0),
          members_(graph.classCount()), mapped_(graph.classCount(), 0) {}
    const std::string& ClassName(const nrbf::Graph::Record& r) {
        if (!named_[r.classInfo]) {
            names_[r.classInfo] = nrbf::StripAssemblies(graph_.classInfo(r).name);
            named_[r.classInfo] = 1;
        }
        return names_[r.classInfo];
    }
    /// The value slots of `names` in records of r's class; null, with `missing` set to the
    /// first name the class lacks, when one is missing.
    const std::vector<int>* Members(const nrbf::Graph::Record& r, const std::vector<std::string_view>& names,
                                    std::string_view& missing) {
        // The map is kept by class alone: after the first success `names` is not looked at again,
        // so callers must pass the same names in the same order for a given class. For a class
        // with members _items, _size, _version, the names {_items, _size} give {0, 1}.
        if (!mapped_[r.classInfo]) {
            const auto& info = graph_.classInfo(r);
            std::vector<int> map;
            map.reserve(names.size());
            for (auto n : names) {
                const int i = info.MemberIndex(n);
                // Returning here leaves mapped_ unset, so the next record of this class is
                // searched again and reports the missing name again.
                if (i < 0) {
                    missing = n;
                    return nullptr;
                }
                map.push_back(i);
            }
            members_[r.classInfo] = std::move(map);
            mapped_[r.classInfo] = 1;
        }
        return &members_[r.classInfo];
    }

private:
    const nrbf::Graph& graph_;
    std::vector<std::string> names_;
    std::vector<char> named_;
    std::vector<std::vector<int>> members_;
    std::vector<char> mapped_;
};

/// The state of one read: the graph, the objects made so far (shared records are made
/// once), the allocation budget and the first error.
class ReadCtx {
public:
    explicit ReadCtx(const nrbf::Graph& graph);

    // Held by reference, so the graph must outlive the read.
    const nrbf::Graph& graph;
    nrbf::ReadError error;

    bool Fail(uint64_t offset, const Path& path, const std::string& message);
    /// Takes `bytes` from the budget; fails once a file would expand beyond it (shared
    /// strings or null runs multiplied by references).
    bool Spend(uint64_t bytes, uint64_t offset, const Path& path);
    /// The record's class name without assemblies.
    const std::string& ClassName(const nrbf::Graph::Record& r);
    /// A short description of what a value is, for messages.
    std::string Found(const nrbf::Graph::Value& v);
    /// The class record `v` stands for when its class is `expected` (no assemblies); null
    /// with the error set otherwise. `isNull` tells a null value apart (no error then).
    const nrbf::Graph::Record* Expect(const nrbf::Graph::Value& v, std::string_view expected, const Path& path,
                                      bool allowNull, bool& isNull);
    /// Member indices of the fields `names` in record class `classIndex` (cached); null
    /// with the error set when a field is missing.
    const std::vector<int>* Members(const nrbf::Graph::Record& r, const std::vector<std::string_view>& names,
                                    const Path& path);
    // The object already made for a record, by record index; null until there is one. The pointer
    // has no type: readers cast it back once Expect has matched the class name, so a class name
    // read through the memo must stand for a single C++ type.
    std::shared_ptr<void>& Memo(uint32_t record) { return memo_[record]; }

private:
    std::vector<std::shared_ptr<void>> memo_;
    GraphClassCache classes_;
    // Shared records and lists draw on this before they allocate. A record found in the memo costs
    // nothing more, because its reader returns before it reaches Spend.
    uint64_t budget_;
};

/// Options of the JSON form.
struct JsonOptions {
    bool names = false;  ///< enumerations also show their member names
};

/// The first error met while reading JSON.
struct JsonCtx {
    std::string error;
    // Later messages are dropped, so the text names the place where reading first went wrong. The
    // false result lets a codec report and leave in one return statement.
    bool Fail(const Path& path, const std::string& message) {
        if (error.empty()) error = "JSON path " + path.Render('$') + ": " + message;
        return false;
    }
};

std::string JsonKind(const Json& j);

// ---- the codecs ----------------------------------------------------------------------

template <typename T, typename Enable = void>
struct Codec;

// The walkers are declared ahead of the codecs because the two call each other: a record's codec
// calls a walker, and the walker calls the codec of each field.
template <typename R>
void WriteRecordObject(nrbf::Writer& w, const void* object);
template <typename R>
bool ReadRecordFields(ReadCtx& c, const nrbf::Graph::Record& rec, R& out, const Path& path);
template <typename R>
Json RecordToJson(const R& r, const JsonOptions& o);
template <typename R>
bool RecordFromJson(const Json& j, R& out, JsonCtx& c, const Path& path);

// Built once per record type, in ForEachField order, which is the order ReadRecordFields counts
// in. The entries are views, so the names in the descriptors must last as long as the program, as
// string literals do.
template <typename R>
const std::vector<std::string_view>& FieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        ForEachField<R>([&](const auto& f) { n.push_back(f.name); });
        return n;
    }();
    return names;
}

// The stored type must match exactly: an Int16 or Int64 in the file is an error and is not
// converted. Here and in the other codecs, Write must emit the very kind that Type declares,
// because the class layout is what tells a reader how to parse the bytes that follow.
template <>
struct Codec<int32_t> {
    static nrbf::MemberType Type(const Schema&) { return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32); }
    static void Write(nrbf::Writer& w, int32_t v) { w.Int32(v); }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, int32_t& out, const Path& p) {
        if (v.kind != nrbf::Graph::ValueKind::Primitive || v.primitive != nrbf::PrimitiveType::Int32)
            return c.Fail(v.offset, p, "expected an Int32, found " + c.Found(v));
        out = v.AsInt32();
        return true;
    }
    static Json ToJson(int32_t v, const JsonOptions&) { return v; }
    static bool FromJson(const Json& j, int32_t& out, JsonCtx& c, const Path& p);
};

template <>
struct Codec<bool> {
    static nrbf::MemberType Type(const Schema&) { return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Boolean); }
    static void Write(nrbf::Writer& w, bool v) { w.Boolean(v); }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, bool& out, const Path& p) {
        if (v.kind != nrbf::Graph::ValueKind::Primitive || v.primitive != nrbf::PrimitiveType::Boolean)
            return c.Fail(v.offset, p, "expected a Boolean, found " + c.Found(v));
        out = v.AsBoolean();
        return true;
    }
    static Json ToJson(bool v, const JsonOptions&) { return v; }
    // Only the JSON literals true and false pass; 0, 1 and "true" are refused.
    static bool FromJson(const Json& j, bool& out, JsonCtx& c, const Path& p) {
        if (!j.is_boolean()) return c.Fail(p, "expected true or false, found " + JsonKind(j));
        out = j.get<bool>();
        return true;
    }
};

/// JSON text of a float that reads back to the same 32-bit value.
Json FloatToJson(float v);
bool FloatFromJson(const Json& j, float& out, JsonCtx& c, const Path& p);

// The binary form carries the 32-bit value itself. The JSON library holds floating-point numbers
// as doubles, so that side goes through the two helpers above instead of a plain conversion.
template <>
struct Codec<float> {
    static nrbf::MemberType Type(const Schema&) { return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single); }
    static void Write(nrbf::Writer& w, float v) { w.Single(v); }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, float& out, const Path& p) {
        if (v.kind != nrbf::Graph::ValueKind::Primitive || v.primitive != nrbf::PrimitiveType::Single)
            return c.Fail(v.offset, p, "expected a Single, found " + c.Found(v));
        out = v.AsSingle();
        return true;
    }
    static Json ToJson(float v, const JsonOptions&) { return FloatToJson(v); }
    static bool FromJson(const Json& j, float& out, JsonCtx& c, const Path& p) { return FloatFromJson(j, out, c, p); }
};

template <>
struct Codec<DateTime> {
    static nrbf::MemberType Type(const Schema&) { return nrbf::MemberType::Primitive(nrbf::PrimitiveType::DateTime); }
    // Ticks and kind share one packed value in the stream, while JSON keeps them apart as two
    // integers.
    static void Write(nrbf::Writer& w, const DateTime& v) {
        w.DateTime(nrbf::PackDateTime(v.ticks, static_cast<int>(v.kind)));
    }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, DateTime& out, const Path& p);
    static Json ToJson(const DateTime& v, const JsonOptions&) {
        Json j = Json::object();
        j["ticks"] = v.ticks;
        j["kind"] = static_cast<int>(v.kind);
        return j;
    }
    static bool FromJson(const Json& j, DateTime& out, JsonCtx& c, const Path& p);
};

// Null and the empty string are different values and stay so in both forms: an unset SaveString is
// written as a null, an empty one as a string of length zero.
template <>
struct Codec<SaveString> {
    static nrbf::MemberType Type(const Schema&) { return nrbf::MemberType::String(); }
    static void Write(nrbf::Writer& w, const SaveString& v) {
        if (v) w.String(*v);
        else w.Null();
    }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, SaveString& out, const Path& p);
    static Json ToJson(const SaveString& v, const JsonOptions&) { return v ? Json(*v) : Json(nullptr); }
    static bool FromJson(const Json& j, SaveString& out, JsonCtx& c, const Path& p) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return c.Fail(p, "expected a string or null, found " + JsonKind(j));
        out = j.get<std::string>();
        return true;
    }
};

// -- enumerations: inline value-type objects with one Int32 member "value__"

template <typename E>
struct EnumTag {};

// The tag keeps enumerations away from the general LayoutOf, which would look for RecordTraits.
template <typename E>
struct LayoutOf<EnumTag<E>> {
    static nrbf::ClassLayout Build(const Schema&) {
        return {std::string(EnumTraits<E>::typeName), false, {"value__"},
                {nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}};
    }
};

// Chosen for any enumeration type, so a new one needs its EnumTraits and name lookups but no codec
// of its own.
template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static nrbf::MemberType Type(const Schema&) {
        return nrbf::MemberType::Class(std::string(EnumTraits<E>::typeName));
    }
    static void Write(nrbf::Writer& w, E v) {
        // The class header comes first and the single Int32 directly after it, as the one-member
        // layout promises.
        w.InlineClass(SchemaOf(w).Layout<EnumTag<E>>());
        w.Int32(static_cast<int32_t>(v));
    }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, E& out, const Path& p) {
        bool isNull = false;
        // Null is not allowed, since an enumeration field has no way to hold it.
        const auto* rec = c.Expect(v, EnumTraits<E>::typeName, p, false, isNull);
        if (!rec) return false;
        static const std::vector<std::string_view> kMembers = {"value__"};
        const auto* m = c.Members(*rec, kMembers, p);
        if (!m) return false;
        int32_t value = 0;
        Path child{&p, "value__"};
        if (!Codec<int32_t>::Read(c, c.graph.values(*rec)[(*m)[0]], value, child)) return false;
        // The number is not checked against the known members, so a value without a name survives
        // reading and is written back unchanged.
        out = static_cast<E>(value);
        return true;
    }
    static Json ToJson(E v, const JsonOptions& o) {
        int32_t value = static_cast<int32_t>(v);
        if (!o.names) return value;
        Json j = Json::object();
        j["value"] = value;
        auto name = EnumName(v);
        // A value without a member name shows null here. FromJson skips a null name and takes the
        // value alone, so {"value": 99, "name": null} reads back as 99.
        j["name"] = name.empty() ? Json(nullptr) : Json(std::string(name));
        return j;
    }
    // Accepts a bare integer or an object with either key or both. If member A is 2, then 2,
    // {"value": 2}, {"name": "A"} and {"value": 2, "name": "A"} all give 2, while {"value": 3,
    // "name": "A"} fails because the two disagree. A bare 2.0 does not count as an integer and is
    // refused.
    static bool FromJson(const Json& j, E& out, JsonCtx& c, const Path& p) {
        int32_t value = 0;
        if (j.is_number_integer()) {
            if (!Codec<int32_t>::FromJson(j, value, c, p)) return false;
            out = static_cast<E>(value);
            return true;
        }
        if (!j.is_object())
            return c.Fail(p, "expected a " + std::string(EnumTraits<E>::typeName) +
                                 " value (an integer or {\"value\", \"name\"}), found " + JsonKind(j));
        // Checked before the values, so a misspelt key is reported by its own name and not as a
        // missing value.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "value" && it.key() != "name") return c.Fail(p, "unknown key \"" + it.key() + "\"");
        bool hasValue = j.contains("value");
        if (hasValue) {
            Path child{&p, "value"};
            if (!Codec<int32_t>::FromJson(j["value"], value, c, child)) return false;
        }
        if (j.contains("name") && !j["name"].is_null()) {
            Path child{&p, "name"};
            if (!j["name"].is_string()) return c.Fail(child, "expected a member name, found " + JsonKind(j["name"]));
            auto named = EnumFromName<E>(j["name"].get<std::string>());
            if (!named)
                return c.Fail(child, "\"" + j["name"].get<std::string>() + "\" is not a member of " +
                                         std::string(EnumTraits<E>::typeName));
            if (hasValue && static_cast<int32_t>(*named) != value)
                return c.Fail(child, "the name \"" + j["name"].get<std::string>() + "\" does not match the value " +
                                         std::to_string(value));
            value = static_cast<int32_t>(*named);
            hasValue = true;
        }
        if (!hasValue) return c.Fail(p, "needs a \"value\" or a \"name\"");
        out = static_cast<E>(value);
        return true;
    }
};

// -- records held by value: value types inline, classes as objects of their own

template <typename R>
struct LayoutOf {
    // Names and types come from the same ForEachField walk that writes the values. NRBF values
    // carry no member names of their own, so that shared order is what ties each value to its
    // member; reordering the descriptors moves both together.
    static nrbf::ClassLayout Build(const Schema& s) {
        nrbf::ClassLayout l;
        l.name = std::string(RecordTraits<R>::className);
        ForEachField<R>([&](const auto& f) {
            using T = typename std::decay_t<decltype(f)>::Type;
            l.memberNames.emplace_back(f.name);
            l.memberTypes.push_back(Codec<T>::Type(s));
        });
        return l;
    }
};

template <typename R>
struct Codec<R, std::void_t<decltype(RecordTraits<R>::className)>> {
    static nrbf::MemberType Type(const Schema&) {
        return nrbf::MemberType::Class(std::string(RecordTraits<R>::className));
    }
    // A value type's fields are written in place inside the owner. A class is written as an object
    // of its own, identified by the address of `v`, so the record must not move until the writer
    // is done.
    static void Write(nrbf::Writer& w, const R& v) {
        if constexpr (RecordTraits<R>::valueType) {
            w.InlineClass(SchemaOf(w).Layout<R>());
            ForEachField<R>([&](const auto& f) {
                using T = typename std::decay_t<decltype(f)>::Type;
                Codec<T>::Write(w, f.Get(v));
            });
        } else {
            w.Reference(&v, &WriteRecordObject<R>);
        }
    }
    // A field held by value cannot be null, and it does not use the memo: two such fields that
    // refer to one record in the file each get their own copy.
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, R& out, const Path& p) {
        bool isNull = false;
        const auto* rec = c.Expect(v, RecordTraits<R>::className, p, false, isNull);
        return rec && ReadRecordFields(c, *rec, out, p);
    }
    static Json ToJson(const R& v, const JsonOptions& o) { return RecordToJson(v, o); }
    static bool FromJson(const Json& j, R& out, JsonCtx& c, const Path& p) { return RecordFromJson(j, out, c, p); }
};

// -- records held by shared pointer (may be null; shared objects are written once)

template <typename R>
struct Codec<std::shared_ptr<R>, std::void_t<decltype(RecordTraits<R>::className)>> {
    // Same type as the record held by value, so the stream does not show which of the two a field
    // uses.
    static nrbf::MemberType Type(const Schema& s) { return Codec<R>::Type(s); }
    static void Write(nrbf::Writer& w, const std::shared_ptr<R>& v) {
        if (v) w.Reference(v.get(), &WriteRecordObject<R>);
        else w.Null();
    }
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, std::shared_ptr<R>& out, const Path& p) {
        bool isNull = false;
        const auto* rec = c.Expect(v, RecordTraits<R>::className, p, true, isNull);
        if (isNull) {
            out.reset();
            return true;
        }
        // A null record that is not a null value means Expect has already stored the error.
        if (!rec) return false;
        auto& memo = c.Memo(v.record);
        if (memo) {
            out = std::static_pointer_cast<R>(memo);
            return true;
        }
        if (!c.Spend(sizeof(R), rec->offset, p)) return false;
        out = std::make_shared<R>();
        // Stored before the fields are read, so a field further down that refers back to this
        // record finds the object instead of reading it again without end.
        memo = out;
        return ReadRecordFields(c, *rec, *out, p);
    }
    static Json ToJson(const std::shared_ptr<R>& v, const JsonOptions& o) {
        return v ? RecordToJson(*v, o) : Json(nullptr);
    }
    // JSON has no object identity: a record reached through two pointers is shown twice and comes
    // back as two separate objects.
    static bool FromJson(const Json& j, std::shared_ptr<R>& out, JsonCtx& c, const Path& p) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        out = std::make_shared<R>();
        return RecordFromJson(j, *out, c, p);
    }
};

// -- lists: System.Collections.Generic.List`1 with _items, _size, _version

template <typename E, typename Enable = void>
struct ListElement;

// What a list needs to know about its element type: the name for matching, the qualified name for
// the generic argument, the member type of _items and how the item array starts.
template <typename R>
struct ListElement<R, std::void_t<decltype(RecordTraits<R>::className)>> {
    static std::string_view ClassName() { return RecordTraits<R>::className; }
    static std::string Argument(const Schema& s) { return s.Qualified(RecordTraits<R>::className); }
    static nrbf::MemberType ItemsType() { return nrbf::MemberType::Class(std::string(ClassName()) + "[]"); }
    static void BeginArray(nrbf::Writer& w, int32_t length) {
        w.ClassArray(nrbf::BinaryType::Class, ClassName(), length);
    }
};

// A list of pointers looks the same in the stream as a list of values, so everything is inherited;
// only the element codec differs.
template <typename R>
struct ListElement<std::shared_ptr<R>, std::void_t<decltype(RecordTraits<R>::className)>> : ListElement<R> {};

// Strings have an array record of their own and belong to the platform library, so the schema's
// library name plays no part.
template <>
struct ListElement<SaveString> {
    static std::string_view ClassName() { return "System.String"; }
    static std::string Argument(const Schema&) { return nrbf::QualifiedName("System.String", nrbf::kMscorlib); }
    static nrbf::MemberType ItemsType() { return nrbf::MemberType::StringArray(); }
    static void BeginArray(nrbf::Writer& w, int32_t length) { w.StringArray(length); }
};

template <typename E>
struct ListTag {};

// The written name, with the assembly of the element type inside the generic argument. It depends
// on the schema's library name and so cannot be a static like the one below.
template <typename E>
std::string ListClassName(const Schema& s) {
    return nrbf::GenericName("System.Collections.Generic.List", {ListElement<E>::Argument(s)});
}

// The name to match when reading, without assemblies, so a list is recognised whatever library
// name the file carries. For strings it is System.Collections.Generic.List`1[[System.String]].
template <typename E>
const std::string& ListCanonicalName() {
    static const std::string name = "System.Collections.Generic.List`1[[" + std::string(ListElement<E>::ClassName()) + "]]";
    return name;
}

// WriteList writes its three values in this order; the two must change together.
template <typename E>
struct LayoutOf<ListTag<E>> {
    static nrbf::ClassLayout Build(const Schema& s) {
        return {ListClassName<E>(s), true, {"_items", "_size", "_version"},
                {ListElement<E>::ItemsType(), nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                 nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}};
    }
};

/// Capacity of a list that had `size` elements added one by one (4, then doubling).
int32_t ListCapacity(int32_t size);

template <typename E>
struct Codec<SaveList<E>> {
    // every empty list of one element type shares one empty item array
    static inline const char emptyItemsKey = 0;

    static nrbf::MemberType Type(const Schema& s) { return nrbf::MemberType::SystemClass(ListClassName<E>(s)); }

    // With 5 items the capacity is 8, so the array is declared with length 8, the 5 items follow
    // and 3 nulls fill the rest. The declared length must equal items plus nulls, or a reader
    // would take later records for elements.
    static void WriteItems(nrbf::Writer& w, const void* object) {
        const auto& items = *static_cast<const std::vector<E>*>(object);
        int32_t size = static_cast<int32_t>(items.size());
        int32_t capacity = ListCapacity(size);
        ListElement<E>::BeginArray(w, capacity);
        for (const auto& e : items) Codec<E>::Write(w, e);
        w.Nulls(capacity - size);
        w.EndArray();
    }
    // The pointer is only the identity of the shared empty array, so it is ignored.
    static void WriteEmptyItems(nrbf::Writer& w, const void*) {
        ListElement<E>::BeginArray(w, 0);
        w.EndArray();
    }
    static void WriteList(nrbf::Writer& w, const void* object) {
        const auto& items = *static_cast<const std::vector<E>*>(object);
        w.ClassRecord(SchemaOf(w).Layout<ListTag<E>>());
        // The vector's address already stands for the list object itself (see Write), so its item
        // array goes through NewReference and not through Reference with that same address.
        if (items.empty()) w.Reference(&emptyItemsKey, &WriteEmptyItems);
        else w.NewReference(object, &WriteItems);
        // First _size, then _version: 5 items added one by one leave both at 5.
        w.Int32(static_cast<int32_t>(items.size()));
        w.Int32(static_cast<int32_t>(items.size()));
    }
    // A null list is written as a null, an empty one as a list object of size 0; Read keeps the
    // two apart.
    static void Write(nrbf::Writer& w, const SaveList<E>& v) {
        if (v) w.Reference(v.get(), &WriteList);
        else w.Null();
    }

    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, SaveList<E>& out, const Path& p) {
        bool isNull = false;
        const auto* rec = c.Expect(v, ListCanonicalName<E>(), p, true, isNull);
        if (isNull) {
            out.reset();
            return true;
        }
        if (!rec) return false;
        auto& memo = c.Memo(v.record);
        if (memo) {
            out = std::static_pointer_cast<std::vector<E>>(memo);
            return true;
        }
        // _version is not asked for, so a list class without it can still be read.
        static const std::vector<std::string_view> kMembers = {"_items", "_size"};
        const auto* m = c.Members(*rec, kMembers, p);
        if (!m) return false;
        const auto* values = c.graph.values(*rec);
        int32_t size = 0;
        Path sizePath{&p, "_size"};
        if (!Codec<int32_t>::Read(c, values[(*m)[1]], size, sizePath)) return false;
        // Must come before the conversions to unsigned types below, where -1 would turn into a
        // huge count.
        if (size < 0) return c.Fail(values[(*m)[1]].offset, sizePath, "negative list size " + std::to_string(size));
        auto list = std::make_shared<std::vector<E>>();
        // In the memo before any element is read, so an element that leads back to this list finds
        // it.
        memo = list;
        out = list;
        const auto& itemsValue = values[(*m)[0]];
        Path itemsPath{&p, "_items"};
        // A missing item array is accepted for size 0 and gives an empty list, not a null one.
        if (itemsValue.kind == nrbf::Graph::ValueKind::Null) {
            if (size != 0) return c.Fail(itemsValue.offset, itemsPath, "no item array for " + std::to_string(size) + " items");
            return true;
        }
        // The record index is used only after the value is known to be an object. The array's
        // element class is not checked here; each element's codec checks what it is given.
        if (itemsValue.kind != nrbf::Graph::ValueKind::Object ||
            c.graph.record(itemsValue.record).kind != nrbf::Graph::RecordKind::Array)
            return c.Fail(itemsValue.offset, itemsPath, "expected an item array, found " + c.Found(itemsValue));
        const auto& array = c.graph.record(itemsValue.record);
        // The array may be longer than the list, since spare capacity is stored too; only a
        // shorter one is an error.
        if (size > array.length)
            return c.Fail(itemsValue.offset, sizePath,
                          "list size " + std::to_string(size) + " exceeds its " + std::to_string(array.length) + " items");
        // Multiplied in 64 bits and charged before the resize, because a few bytes of null runs
        // can stand for a very long array.
        if (!c.Spend(static_cast<uint64_t>(size) * sizeof(E), array.offset, p)) return false;
        list->resize(static_cast<size_t>(size));
        const auto* elements = c.graph.values(array);
        int64_t index = 0;
        // `i` counts stored values and `index` counts list elements; they part ways at a null run,
        // one value that stands for `bits` nulls. With size 3 and stored values a, b and a run of
        // 6, a and b fill elements 0 and 1, the run gives element 2 and the loops stop there,
        // leaving the spare capacity unread.
        for (uint32_t i = 0; i < array.valueCount && index < size; ++i) {
            const auto& e = elements[i];
            int64_t n = e.kind == nrbf::Graph::ValueKind::NullRun ? static_cast<int64_t>(e.bits) : 1;
            nrbf::Graph::Value one = e;
            // The element codecs are handed a plain null, so they need not know about runs. A
            // pointer element becomes null; a record held by value does not allow it.
            if (e.kind == nrbf::Graph::ValueKind::NullRun) one.kind = nrbf::Graph::ValueKind::Null;
            for (int64_t k = 0; k < n && index < size; ++k, ++index) {
                Path ep{&p, {}, index};
                if (!Codec<E>::Read(c, one, (*list)[static_cast<size_t>(index)], ep)) return false;
            }
        }
        return true;
    }

    static Json ToJson(const SaveList<E>& v, const JsonOptions& o) {
        if (!v) return nullptr;
        Json j = Json::array();
        for (const auto& e : *v) j.push_back(Codec<E>::ToJson(e, o));
        return j;
    }
    // Null gives a null list and [] an empty one, mirroring ToJson. The vector gets its full
    // length first and each element is then read in place.
    static bool FromJson(const Json& j, SaveList<E>& out, JsonCtx& c, const Path& p) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_array()) return c.Fail(p, "expected an array or null, found " + JsonKind(j));
        out = std::make_shared<std::vector<E>>(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            Path ep{&p, {}, static_cast<int64_t>(i)};
            if (!Codec<E>::FromJson(j[i], (*out)[i], c, ep)) return false;
        }
        return true;
    }
};

// -- dictionaries: Dictionary`2[[ResourceType],[System.Single]] (an ISerializable class:
//    Version, Comparer, HashSize and, unless empty, KeyValuePairs)

struct DictionaryTag {};
// An empty dictionary has no KeyValuePairs member, and a layout has one fixed member list, so the
// two cases need separate layouts.
struct EmptyDictionaryTag {};
struct ComparerTag {};
struct KeyValuePairTag {};

std::string DictionaryClassName(const Schema& s);
std::string ComparerClassName(const Schema& s);
std::string KeyValuePairClassName(const Schema& s);

template <>
struct LayoutOf<DictionaryTag> {
    static nrbf::ClassLayout Build(const Schema& s);
};
template <>
struct LayoutOf<EmptyDictionaryTag> {
    static nrbf::ClassLayout Build(const Schema& s);
};
template <>
struct LayoutOf<ComparerTag> {
    // The comparer has no members, so its record is a class header with nothing after it.
    static nrbf::ClassLayout Build(const Schema& s) { return {ComparerClassName(s), true, {}, {}}; }
};
template <>
struct LayoutOf<KeyValuePairTag> {
    static nrbf::ClassLayout Build(const Schema& s);
};

/// The dictionary's and its pairs' class names without assemblies, as the reader matches them.
inline const std::string kDictionaryName = "System.Collections.Generic.Dictionary`2[[ResourceType],[System.Single]]";
inline const std::string kPairName = "System.Collections.Generic.KeyValuePair`2[[ResourceType],[System.Single]]";

/// Bucket count of a dictionary that had `count` entries added one by one.
int32_t DictionaryHashSize(int32_t count);

// Not a template like the list codec: the key and value types are fixed to ResourceType and
// Single, as in the two names above.
template <>
struct Codec<ResourceAmounts> {
    static nrbf::MemberType Type(const Schema& s) { return nrbf::MemberType::SystemClass(DictionaryClassName(s)); }
    static void Write(nrbf::Writer& w, const ResourceAmounts& v);
    static bool Read(ReadCtx& c, const nrbf::Graph::Value& v, ResourceAmounts& out, const Path& p);
    static Json ToJson(const ResourceAmounts& v, const JsonOptions& o);
    static bool FromJson(const Json& j, ResourceAmounts& out, JsonCtx& c, const Path& p);
};

// ---- record walkers ----------------------------------------------------------------------

template <typename R>
void WriteRecordObject(nrbf::Writer& w, const void* object) {
    const R& r = *static_cast<const R*>(object);
    w.ClassRecord(SchemaOf(w).Layout<R>());
    ForEachField<R>([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        Codec<T>::Write(w, f.Get(r));
    });
}

// Fields are found by name, not by position: for fields a, b and a file class with members b, x, a
// the indices are {2, 0}, so a reads value 2, b reads value 0 and x is never looked at. A field
// the file's class lacks is an error.
template <typename R>
bool ReadRecordFields(ReadCtx& c, const nrbf::Graph::Record& rec, R& out, const Path& path) {
    const auto* members = c.Members(rec, FieldNames<R>(), path);
    if (!members) return false;
    const auto* values = c.graph.values(rec);
    size_t i = 0;
    bool ok = true;
    ForEachField<R>([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        // ForEachField visits the remaining fields even after a failure, so the flag turns those
        // visits into no-ops.
        if (ok) {
            Path child{&path, f.name};
            ok = Codec<T>::Read(c, values[(*members)[i]], f.Get(out), child);
        }
        ++i;
    });
    return ok;
}

// The JSON type keeps insertion order, so fields appear in descriptor order. Null fields are shown
// as null, not left out.
template <typename R>
Json RecordToJson(const R& r, const JsonOptions& o) {
    Json j = Json::object();
    ForEachField<R>([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        j[std::string(f.name)] = Codec<T>::ToJson(f.Get(r), o);
    });
    return j;
}

template <typename R>
bool RecordFromJson(const Json& j, R& out, JsonCtx& c, const Path& path) {
    if (!j.is_object())
        return c.Fail(path, "expected a " + std::string(RecordTraits<R>::className) + " object, found " + JsonKind(j));
    const auto& names = FieldNames<R>();
    // All keys are checked before any field is assigned, so a misspelt key fails with `out`
    // untouched instead of silently leaving the real field at its default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto n : names) known = known || n == it.key();
        if (!known)
            return c.Fail(path, "unknown field \"" + it.key() + "\" in " + std::string(RecordTraits<R>::className));
    }
    bool ok = true;
    // a field left out keeps the value of a new record
    ForEachField<R>([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        if (!ok) return;
        // A key that is present with null is not treated as left out: it goes to the codec, which
        // clears a pointer, list or string and refuses null for a record held by value.
        auto it = j.find(std::string(f.name));
        if (it == j.end()) return;
        Path child{&path, f.name};
        ok = Codec<T>::FromJson(*it, f.Get(out), c, child);
    });
    return ok;
}

}  // namespace ash::save
