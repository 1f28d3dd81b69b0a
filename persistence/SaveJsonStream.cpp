// Printing a save file as JSON from an indexed graph. The walk makes the same checks as
// the record reader (SaveCodecs: Codec<T>::Read) in the same order, and charges the
// same allocation budget, so the two accept the same files; it runs twice, once to
// check and once to print, so that a refused file prints nothing.

#include "persistence/SaveJsonStream.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "persistence/SaveCodecs.h"
#include "platform/log/EscapeText.h"

namespace ash::save {
namespace {

using nrbf::Graph;
using Kind = Graph::ValueKind;

// ---- output ------------------------------------------------------------------------------

/// Text in the layout of nlohmann's dump(2): "{", newline, two spaces per level.
class TextSink {
public:
    // Writes to `file` when it is given and otherwise appends to `text`, so `text` must be
    // non-null whenever `file` is null. Neither is owned, and both must outlive the sink because
    // the destructor still flushes into them.
    TextSink(std::FILE* file, std::string* text) : file_(file), text_(text) {}
    ~TextSink() { Flush(); }

    static constexpr bool kEmits = true;

    // Only this call checks the buffer size. Char and Newline add to the buffer unchecked and rely
    // on the next Raw to flush it once it has reached 65536 bytes.
    void Raw(std::string_view s) {
        buf_.append(s);
        if (buf_.size() >= (1u << 16)) Flush();
    }
    void Char(char c) { buf_.push_back(c); }
    void Flush() {
        if (buf_.empty()) return;
        if (file_) std::fwrite(buf_.data(), 1, buf_.size(), file_);
        else text_->append(buf_);
        buf_.clear();
    }

    void Null() { Raw("null"); }
    void Bool(bool b) { Raw(b ? "true" : "false"); }
    void Int(int64_t v) {
        char b[24];
        auto r = std::to_chars(b, b + sizeof b, v);
        Raw(std::string_view(b, static_cast<size_t>(r.ptr - b)));
    }
    void Float(float v);
    void String(std::string_view s);

    // `first_` is true only between an Open and the first Item inside it. It decides whether Item
    // writes a comma and whether Close starts a new line. Open('['), Item, Int(1), Item, Int(2),
    // Close(']') gives "[", then "1," and "2" indented on lines of their own, then "]"; Open
    // followed directly by Close gives "[]".
    void Open(char c) {
        Char(c);
        ++depth_;
        first_ = true;
    }
    /// Before an array element.
    void Item() {
        if (!first_) Char(',');
        first_ = false;
        Newline();
    }
    /// Before an object member.
    void Key(std::string_view name) {
        // The name goes out without escaping, so it must hold no quote, backslash or control
        // character. The value has to be the very next thing written, with no Item call in
        // between.
        Item();
        Char('"');
        Raw(name);
        Raw("\": ");
    }
    void Close(char c) {
        --depth_;
        if (!first_) Newline();
        // The enclosing array or object now holds at least this value, so its next Item must write
        // a comma. Without the reset, closing an empty container would leave `first_` true and the
        // comma would be lost.
        first_ = false;
        Char(c);
    }
    /// "[]": an empty array.
    void Empty() {
        Raw("[]");
        first_ = false;
    }

private:
    void Newline() {
        Char('\n');
        buf_.append(2 * static_cast<size_t>(depth_), ' ');
    }

    // Borrowed and never closed here.
    std::FILE* file_;
    std::string* text_;
    std::string buf_;
    int depth_ = 0;
    bool first_ = true;
};

// JSON has no NaN or infinity, so those become strings. The quiet NaN 0x7FC00000 is plain "NaN",
// while any other pattern keeps its bits: 0xFFC00000 prints as "NaN:0xFFC00000". Finite values
// must be the only ones to reach the number printing below.
void TextSink::Float(float v) {
    if (std::isnan(v)) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        if (bits == 0x7FC00000u) return Raw("\"NaN\"");
        char b[32];
        std::snprintf(b, sizeof b, "\"NaN:0x%08" PRIx32 "\"", bits);
        return Raw(b);
    }
    if (std::isinf(v)) return Raw(v > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    // the double nearest to the float's shortest text, printed as the JSON library prints
    // doubles (the record reader's FloatToJson gives the same number)
    double d = 0;
    // Going through the shortest text makes 0.1f print as 0.1; widening the float directly would
    // print 0.10000000149011612. Zero is handled apart, with its sign kept, so negative zero
    // prints as -0.0.
    if (v == 0.0f) {
        d = std::signbit(v) ? -0.0 : 0.0;
    } else {
        char t[64];
        auto r = std::to_chars(t, t + sizeof t, v);
        std::from_chars(t, r.ptr, d);
    }
    char b[64];
    char* end = nlohmann::detail::to_chars(b, b + sizeof b, d);
    Raw(std::string_view(b, static_cast<size_t>(end - b)));
}

// Printable ASCII without quotes or backslashes is copied as it is, which spares building a Json
// value for it. Any other byte sends the whole string through the library, where invalid UTF-8
// turns into the replacement character instead of throwing.
void TextSink::String(std::string_view s) {
    bool plain = true;
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    if (plain) {
        Char('"');
        Raw(s);
        Char('"');
        return;
    }
    // escapes and bytes that are not UTF-8: exactly as the JSON library writes them
    Raw(Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

/// The checking pass: every call does nothing.
struct NullSink {
    static constexpr bool kEmits = false;
    void Null() {}
    void Bool(bool) {}
    void Int(int64_t) {}
    void Float(float) {}
    void String(std::string_view) {}
    void Open(char) {}
    void Item() {}
    void Key(std::string_view) {}
    void Close(char) {}
    void Empty() {}
};

// ---- the walk ----------------------------------------------------------------------------

class Walk {
public:
    // Both limits grow with the file and have a fixed floor for small ones. A file of 1000 bytes
    // may charge 64000 + 1048576 = 1112576 bytes and show 4000 + 1048576 = 1052576 values. `g` is
    // held by reference and must outlive the walk.
    explicit Walk(const Graph& g)
        : g(g),
          budget_(64 * g.streamSize() + (1u << 20)),
          // every value shown stands for at least one byte of a file whose records are
          // not shared; this only stops records shared over and over
          visits_(4 * g.streamSize() + (1u << 20)),
          seen_(g.recordCount(), 0),
          classes_(g) {}

    const Graph& g;
    // An empty message means that nothing has failed yet; Fail relies on this to keep the first
    // error.
    nrbf::ReadError error;
    bool names = false;  ///< enumerations also show their member names

    // Keeps only the first failure, so the deepest and most exact message survives while callers
    // unwind. It returns false in every case, which lets a check end with `return w.Fail(...)`.
    // The path is turned into text only here, so a walk that succeeds pays nothing for it.
    bool Fail(uint64_t offset, const Path& path, const std::string& message) {
        if (error.message.empty()) {
            error.offset = offset;
            error.message = path.Render() + ": " + message;
        }
        return false;
    }

    // Charges `bytes` against what the record reader would allocate. Comparing before subtracting
    // keeps the unsigned budget from wrapping, and a charge equal to the remainder still passes.
    bool Spend(uint64_t bytes, uint64_t offset, const Path& path) {
        if (repeat_ > 0) return true;  // a shared record is charged once, as the reader builds it once
        if (bytes <= budget_) {
            budget_ -= bytes;
            return true;
        }
        budget_ = 0;
        return Fail(offset, path,
                    "the file expands beyond " + std::to_string(64 * g.streamSize() + (1u << 20)) +
                        " bytes when read (shared strings or null runs referenced over and over); refusing it");
    }

    // Unlike Spend, this also counts inside repeated records, because a shared record is printed
    // in full at each place that refers to it. A list of 10 nulls reached from 100 places costs
    // 1000 visits although its storage is charged once.
    bool Visit(uint64_t offset, const Path& path) {
        if (visits_ > 0) {
            --visits_;
            return true;
        }
        return Fail(offset, path,
                    "the file shows as far more values than it holds (records shared over and over); refusing it");
    }

    /// Whether record `r` was walked before; the first time, marks it.
    bool SeenBefore(uint32_t r) {
        if (seen_[r]) return true;
        seen_[r] = 1;
        return false;
    }
    /// Inside a record walked before nothing is charged again.
    struct Repeat {
        Walk& w;
        bool on;
        Repeat(Walk& w, bool on) : w(w), on(on) { w.repeat_ += on; }
        ~Repeat() { w.repeat_ -= on; }
    };

    const std::string& ClassName(const Graph::Record& r) { return classes_.ClassName(r); }

    // Describes a value for the second half of an "expected ..., found ..." message. A primitive
    // type name starting with a capital vowel takes "an", as in "an Int32". Only an Object value
    // gets as far as the record lookup, since `record` is used for that kind alone.
    std::string Found(const Graph::Value& v) {
        switch (v.kind) {
            case Kind::Null: return "null";
            case Kind::NullRun: return "a run of nulls";
            case Kind::Primitive: {
                auto name = nrbf::PrimitiveTypeName(v.primitive);
                bool vowel = !name.empty() && std::strchr("AEIOU", name[0]);
                return std::string(vowel ? "an " : "a ") + std::string(name);
            }
            case Kind::Object: break;
        }
        Graph::Record r = g.RecordAt(v.record);
        switch (r.kind) {
            case Graph::RecordKind::String: return "a String";
            case Graph::RecordKind::Array: return "an array (object " + std::to_string(r.id) + ")";
            case Graph::RecordKind::PrimitiveArray: return "a primitive array (object " + std::to_string(r.id) + ")";
            case Graph::RecordKind::Class: break;
        }
        return "a " + EscapeText(ClassName(r)) + " object (object " + std::to_string(r.id) + ")";
    }

    /// The class record `v` stands for when its class is `expected`; false otherwise
    /// (`isNull` true, and no error, for an allowed null).
    bool Expect(const Graph::Value& v, std::string_view expected, const Path& path, bool allowNull, bool& isNull,
                Graph::Record& out) {
        isNull = false;
        if (v.kind == Kind::Null && allowNull) {
            isNull = true;
            return false;
        }
        if (v.kind == Kind::Object) {
            out = g.RecordAt(v.record);
            if (out.kind == Graph::RecordKind::Class && ClassName(out) == expected) return true;
        }
        return Fail(v.offset, path, "expected a " + std::string(expected) + " object, found " + Found(v));
    }

    // Returns the positions of `names` within the record's values, in the order of `names` and not
    // of the file. For {"_items", "_size"}, (*m)[1] is where "_size" is stored. Null means that a
    // member is missing and the error is already recorded.
    const std::vector<int>* Members(const Graph::Record& r, const std::vector<std::string_view>& names,
                                    const Path& path) {
        std::string_view missing;
        if (const std::vector<int>* m = classes_.Members(r, names, missing)) return m;
        Fail(r.offset, path, "class " + EscapeText(ClassName(r)) + " has no member \"" + std::string(missing) + "\"");
        return nullptr;
    }

    /// The values of record `r`, in a buffer kept for the nesting level `depth`.
    const std::vector<Graph::Value>& Values(uint32_t r, size_t depth) {
        if (pool_.size() <= depth) pool_.resize(depth + 1);
        g.ValuesOf(r, pool_[depth]);
        return pool_[depth];
    }

private:
    uint64_t budget_;
    uint64_t visits_;
    // The number of live Repeat guards that are on; above zero, Spend charges nothing.
    int repeat_ = 0;
    // One mark per record index of the graph, set by SeenBefore.
    std::vector<uint8_t> seen_;
    save::GraphClassCache classes_;
    std::vector<std::vector<Graph::Value>> pool_;
};

// Left undefined on purpose of dispatch: a field type without a specialization below stops
// compilation instead of being skipped. `Enable` lets the enumeration and record versions apply to
// whole families of types.
template <typename T, typename Enable = void>
struct Show;

// Declared ahead because the walk is mutually recursive: Show of a record calls ShowFields, which
// calls Show for the type of each field.
template <typename R, typename S>
bool ShowFields(Walk& w, const Graph::Record& rec, uint32_t index, S& out, const Path& path, size_t depth);

bool IsPrimitive(const Graph::Value& v, nrbf::PrimitiveType p) {
    return v.kind == Kind::Primitive && v.primitive == p;
}

// The scalar versions demand the exact primitive type and convert nothing, so a number stored as
// another integer type is refused even if it would fit. They charge no budget, as their storage is
// part of the record or list that holds them.
template <>
struct Show<int32_t> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t) {
        if (!IsPrimitive(v, nrbf::PrimitiveType::Int32))
            return w.Fail(v.offset, p, "expected an Int32, found " + w.Found(v));
        out.Int(v.AsInt32());
        return true;
    }
};

template <>
struct Show<bool> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t) {
        if (!IsPrimitive(v, nrbf::PrimitiveType::Boolean))
            return w.Fail(v.offset, p, "expected a Boolean, found " + w.Found(v));
        out.Bool(v.AsBoolean());
        return true;
    }
};

template <>
struct Show<float> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t) {
        if (!IsPrimitive(v, nrbf::PrimitiveType::Single))
            return w.Fail(v.offset, p, "expected a Single, found " + w.Found(v));
        out.Float(v.AsSingle());
        return true;
    }
};

template <>
struct Show<DateTime> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t) {
        if (!IsPrimitive(v, nrbf::PrimitiveType::DateTime))
            return w.Fail(v.offset, p, "expected a DateTime, found " + w.Found(v));
        // Ticks and kind share the same stored 64 bits and are taken apart here. The range check
        // comes before any output.
        int64_t ticks = nrbf::DateTimeTicks(v.bits);
        if (ticks > nrbf::kMaxDateTimeTicks)
            return w.Fail(v.offset, p, "date-time of " + std::to_string(ticks) + " ticks is past the last valid instant");
        out.Open('{');
        out.Key("ticks");
        out.Int(ticks);
        out.Key("kind");
        out.Int(nrbf::DateTimeKindBits(v.bits));
        out.Close('}');
        return true;
    }
};

template <>
struct Show<SaveString> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t) {
        if (v.kind == Kind::Null) {
            out.Null();
            return true;
        }
        if (v.kind == Kind::Object) {
            Graph::Record r = w.g.RecordAt(v.record);
            if (r.kind == Graph::RecordKind::String) {
                // The charge is the text plus one string object for each reference outside a
                // repeated record. Where std::string takes 32 bytes, "abc" costs 35, and a hundred
                // fields that refer to it cost 3500.
                if (!w.Spend(r.text.size() + sizeof(std::string), v.offset, p)) return false;
                out.String(r.text);
                return true;
            }
        }
        return w.Fail(v.offset, p, "expected a String or null, found " + w.Found(v));
    }
};

/// The number an enumeration value holds (its class and its "value__" checked).
bool EnumNumber(Walk& w, const Graph::Value& v, std::string_view typeName, const Path& p, size_t depth, int32_t& n) {
    bool isNull = false;
    Graph::Record rec;
    if (!w.Expect(v, typeName, p, false, isNull, rec)) return false;
    static const std::vector<std::string_view> kMembers = {"value__"};
    const auto* m = w.Members(rec, kMembers, p);
    if (!m) return false;
    // Copied out of the buffer, because the failure message and the return below must not depend
    // on it staying unchanged.
    const Graph::Value value = w.Values(v.record, depth)[(*m)[0]];
    Path child{&p, "value__"};
    if (!IsPrimitive(value, nrbf::PrimitiveType::Int32))
        return w.Fail(value.offset, child, "expected an Int32, found " + w.Found(value));
    n = value.AsInt32();
    return true;
}

// With names on, the number becomes an object such as {"value": 99, "name": null}, where null
// marks a number that EnumName has no name for. The checking pass leaves names off, which changes
// nothing because its sink ignores output.
template <typename E, typename S>
void ShowEnum(const Walk& w, int32_t n, S& out) {
    if (!w.names) return out.Int(n);
    out.Open('{');
    out.Key("value");
    out.Int(n);
    out.Key("name");
    auto name = EnumName(static_cast<E>(n));
    if (name.empty()) out.Null();
    else out.String(name);
    out.Close('}');
}

template <typename E>
struct Show<E, std::enable_if_t<std::is_enum_v<E>>> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t depth) {
        int32_t n = 0;
        if (!EnumNumber(w, v, EnumTraits<E>::typeName, p, depth, n)) return false;
        ShowEnum<E>(w, n, out);
        return true;
    }
};

// A record held by value may not be null. It charges nothing itself, since its size is already
// part of the sizeof charged for the record or list that contains it.
template <typename R>
struct Show<R, std::void_t<decltype(RecordTraits<R>::className)>> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t depth) {
        bool isNull = false;
        Graph::Record rec;
        if (!w.Expect(v, RecordTraits<R>::className, p, false, isNull, rec)) return false;
        return ShowFields<R>(w, rec, v.record, out, p, depth);
    }
};

template <typename R>
struct Show<std::shared_ptr<R>, std::void_t<decltype(RecordTraits<R>::className)>> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t depth) {
        bool isNull = false;
        Graph::Record rec;
        if (!w.Expect(v, RecordTraits<R>::className, p, true, isNull, rec)) {
            if (!isNull) return false;
            out.Null();
            return true;
        }
        // The guard has to exist before Spend, so that a second reference to the same record is
        // free together with everything beneath it. The fields are still walked and printed again.
        Walk::Repeat repeat(w, w.SeenBefore(v.record));
        if (!w.Spend(sizeof(R), rec.offset, p)) return false;
        return ShowFields<R>(w, rec, v.record, out, p, depth);
    }
};

template <typename E>
struct Show<SaveList<E>> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t depth) {
        bool isNull = false;
        Graph::Record rec;
        if (!w.Expect(v, ListCanonicalName<E>(), p, true, isNull, rec)) {
            if (!isNull) return false;
            out.Null();
            return true;
        }
        Walk::Repeat repeat(w, w.SeenBefore(v.record));
        static const std::vector<std::string_view> kMembers = {"_items", "_size"};
        const auto* m = w.Members(rec, kMembers, p);
        if (!m) return false;
        const auto& values = w.Values(v.record, depth);
        // Both values are copied before the next Values call can move or overwrite the buffer. The
        // size is checked before the item array, so a list with both wrong reports "_size".
        const Graph::Value sizeValue = values[(*m)[1]];
        const Graph::Value itemsValue = values[(*m)[0]];
        Path sizePath{&p, "_size"};
        if (!IsPrimitive(sizeValue, nrbf::PrimitiveType::Int32))
            return w.Fail(sizeValue.offset, sizePath, "expected an Int32, found " + w.Found(sizeValue));
        int32_t size = sizeValue.AsInt32();
        if (size < 0) return w.Fail(sizeValue.offset, sizePath, "negative list size " + std::to_string(size));
        Path itemsPath{&p, "_items"};
        if (itemsValue.kind == Kind::Null) {
            if (size != 0) return w.Fail(itemsValue.offset, itemsPath, "no item array for " + std::to_string(size) + " items");
            out.Empty();
            return true;
        }
        Graph::Record array;
        if (itemsValue.kind == Kind::Object) array = w.g.RecordAt(itemsValue.record);
        if (itemsValue.kind != Kind::Object || array.kind != Graph::RecordKind::Array)
            return w.Fail(itemsValue.offset, itemsPath, "expected an item array, found " + w.Found(itemsValue));
        // The array may be longer than the list, as spare capacity: with a size of 3 and an array
        // of 8, only the first 3 elements are checked and shown.
        if (size > array.length)
            return w.Fail(itemsValue.offset, sizePath,
                          "list size " + std::to_string(size) + " exceeds its " + std::to_string(array.length) + " items");
        // Charged before the elements are decoded, because a short run of nulls in the file can
        // stand for a huge count. A size of 100000000 with 16-byte elements asks for 1.6 GB and is
        // refused at once in a small file.
        if (!w.Spend(static_cast<uint64_t>(size) * sizeof(E), array.offset, p)) return false;
        if (size == 0) {
            out.Empty();
            return true;
        }
        // the elements are decoded once into this level's buffer; each element's own
        // values go one level deeper
        const auto& elements = w.Values(itemsValue.record, depth + 1);
        std::vector<Graph::Value> copy;
        const std::vector<Graph::Value>* list = &elements;
        // Non-string elements may call Values at deeper levels, which can grow `pool_` and move
        // the buffer that `elements` refers to. Strings never call Values, so for them the buffer
        // can be read in place.
        if constexpr (!std::is_same_v<E, SaveString>) {
            copy = elements;  // the elements' own walk reuses the level-(depth + 1) buffer
            list = &copy;
        }
        out.Open('[');
        int64_t index = 0;
        for (size_t i = 0; i < list->size() && index < size; ++i) {
            Graph::Value one = (*list)[i];
            // The run length must be read before the kind is changed to Null, since afterwards the
            // value would count as a single element. For a size of 4 and the elements {object, run
            // of 5}, the loop shows the object and then nulls at 1, 2 and 3, stopping at the size
            // and not at the end of the run.
            int64_t n = one.kind == Kind::NullRun ? static_cast<int64_t>(one.bits) : 1;
            if (one.kind == Kind::NullRun) one.kind = Kind::Null;
            for (int64_t k = 0; k < n && index < size; ++k, ++index) {
                // `index` counts the elements shown, so paths stay right after a run of nulls,
                // where `i` has moved by only one.
                Path ep{&p, {}, index};
                if (!w.Visit(one.offset, ep)) return false;
                out.Item();
                if (!Show<E>::Run(w, one, out, ep, depth + 2)) return false;
            }
        }
        out.Close(']');
        return true;
    }
};


// Prints the dictionary as an array of [key, value] pairs in file order, because its keys are
// numbers and JSON object keys must be strings.
template <>
struct Show<ResourceAmounts> {
    template <typename S>
    static bool Run(Walk& w, const Graph::Value& v, S& out, const Path& p, size_t depth) {
        bool isNull = false;
        Graph::Record rec;
        if (!w.Expect(v, kDictionaryName, p, true, isNull, rec)) {
            if (!isNull) return false;
            out.Null();
            return true;
        }
        Walk::Repeat repeat(w, w.SeenBefore(v.record));
        const auto& info = w.g.classInfo(rec);
        int hashIndex = info.MemberIndex("HashSize");
        // Looked up singly instead of through Members, because a missing "KeyValuePairs" is an
        // error only once the hash size turns out to be nonzero.
        int pairsIndex = info.MemberIndex("KeyValuePairs");
        if (hashIndex < 0) return w.Fail(rec.offset, p, "class " + w.ClassName(rec) + " has no member \"HashSize\"");
        const auto& values = w.Values(v.record, depth);
        const Graph::Value hash = values[hashIndex];
        Path hp{&p, "HashSize"};
        if (!IsPrimitive(hash, nrbf::PrimitiveType::Int32))
            return w.Fail(hash.offset, hp, "expected an Int32, found " + w.Found(hash));
        int32_t hashSize = hash.AsInt32();
        if (hashSize < 0) return w.Fail(hash.offset, hp, "negative hash size " + std::to_string(hashSize));
        // like the platform, a zero hash size means no entries, whatever else is there
        if (hashSize == 0) {
            out.Empty();
            return true;
        }
        Path pp{&p, "KeyValuePairs"};
        if (pairsIndex < 0) return w.Fail(rec.offset, pp, "missing for a hash size of " + std::to_string(hashSize));
        const Graph::Value pv = values[pairsIndex];
        Graph::Record array;
        if (pv.kind == Kind::Object) array = w.g.RecordAt(pv.record);
        if (pv.kind != Kind::Object || array.kind != Graph::RecordKind::Array)
            return w.Fail(pv.offset, pp, "expected an array of key/value pairs, found " + w.Found(pv));
        // A real copy and not a reference: the loop below loads each pair into the buffer of this
        // same level.
        std::vector<Graph::Value> elements = w.Values(pv.record, depth + 1);
        if (elements.empty()) {
            out.Empty();
            return true;
        }
        static const std::vector<std::string_view> kMembers = {"key", "value"};
        std::unordered_set<int32_t> keys;
        out.Open('[');
        for (size_t i = 0; i < elements.size(); ++i) {
            Path ep{&p, {}, static_cast<int64_t>(i)};
            bool pairNull = false;
            Graph::Record pair;
            // Null is not allowed as a pair, so both a single null and a run of nulls in the array
            // fail here.
            if (!w.Expect(elements[i], kPairName, ep, false, pairNull, pair)) return false;
            const auto* m = w.Members(pair, kMembers, ep);
            if (!m) return false;
            if (!w.Spend(sizeof(std::pair<ResourceType, float>) * 3, pair.offset, ep)) return false;
            if (!w.Visit(pair.offset, ep)) return false;
            const auto& pairValues = w.Values(elements[i].record, depth + 1);
            // Key and value are copied out first, as EnumNumber loads the key object into a deeper
            // buffer and may move this one.
            const Graph::Value key = pairValues[(*m)[0]];
            const Graph::Value value = pairValues[(*m)[1]];
            Path kp{&ep, "key"}, vp{&ep, "value"};
            int32_t keyNumber = 0;
            if (!EnumNumber(w, key, EnumTraits<ResourceType>::typeName, kp, depth + 2, keyNumber)) return false;
            if (!IsPrimitive(value, nrbf::PrimitiveType::Single))
                return w.Fail(value.offset, vp, "expected a Single, found " + w.Found(value));
            // Keys are compared by their number. This comes after the value's type check, so a
            // repeated key with a wrong value reports the value first.
            if (!keys.insert(keyNumber).second)
                return w.Fail(pair.offset, kp, "the key " + std::to_string(keyNumber) + " appears twice");
            out.Item();
            out.Open('[');
            out.Item();
            ShowEnum<ResourceType>(w, keyNumber, out);
            out.Item();
            out.Float(value.AsSingle());
            out.Close(']');
        }
        out.Close(']');
        return true;
    }
};

template <typename R, typename S>
bool ShowFields(Walk& w, const Graph::Record& rec, uint32_t index, S& out, const Path& path, size_t depth) {
    const auto* members = w.Members(rec, FieldNames<R>(), path);
    if (!members) return false;
    // the record's values are copied: the fields' own walks reuse the deeper buffers
    std::array<Graph::Value, std::tuple_size_v<decltype(RecordTraits<R>::fields)>> values;
    {
        const auto& all = w.Values(index, depth);
        for (size_t i = 0; i < values.size(); ++i) values[i] = all[(*members)[i]];
    }
    if (!w.Visit(rec.offset, path)) return false;
    out.Open('{');
    size_t i = 0;
    bool ok = true;
    ForEachField<R>([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        // ForEachField is not stopped by a failure, so `ok` turns the remaining fields into
        // no-ops. `i` advances outside the test to stay in step with the fields.
        if (ok) {
            Path child{&path, f.name};
            out.Key(f.name);
            ok = Show<T>::Run(w, values[i], out, child, depth + 1);
        }
        ++i;
    });
    if (!ok) return false;
    out.Close('}');
    return true;
}

// Wraps the root record in a made-up Object value, so that it goes through the same class check,
// charge and walk as a record reached from a field. The path starts here with no parent.
template <typename S>
bool ShowRoot(Walk& w, S& out) {
    Graph::Value root;
    root.kind = Kind::Object;
    root.record = w.g.root();
    root.offset = w.g.RecordAt(w.g.root()).offset;
    Path path{nullptr, "SavingData"};
    return Show<std::shared_ptr<SavingData>>::Run(w, root, out, path, 0);
}

bool CheckThenShow(std::string_view bytes, const SaveJsonOptions& options, TextSink& sink, nrbf::ReadError& error) {
    Graph graph;
    if (!graph.Index(bytes, error)) return false;
    {
        // Scoped so that the first walk's marks and buffers are released before printing starts.
        // The printing pass needs a Walk of its own: reusing this one would find its budget and
        // visits partly spent and every shared record already marked.
        Walk check(graph);
        NullSink none;
        if (!ShowRoot(check, none)) {
            error = check.error;
            return false;
        }
    }
    Walk print(graph);
    print.names = options.names;
    return ShowRoot(print, sink);
}

}  // namespace
}  // namespace ash::save

namespace ash {

// When the checking pass refuses the file, the sink has received nothing and so nothing reaches
// `out`. On success the text ends with a newline, which SaveBytesToJsonText does not add.
bool PrintSaveJson(std::string_view bytes, const SaveJsonOptions& options, std::FILE* out, nrbf::ReadError& error) {
    save::TextSink sink(out, nullptr);
    if (!save::CheckThenShow(bytes, options, sink, error)) return false;
    sink.Char('\n');
    sink.Flush();
    return true;
}

bool SaveBytesToJsonText(std::string_view bytes, const SaveJsonOptions& options, std::string& out,
                         nrbf::ReadError& error) {
    // The sink appends, so earlier contents have to go first.
    out.clear();
    save::TextSink sink(nullptr, &out);
    if (!save::CheckThenShow(bytes, options, sink, error)) {
        out.clear();
        return false;
    }
    sink.Flush();
    return true;
}

}  // namespace ash
