/*
 * Converts save values between the binary object graph, the in-memory types and JSON. Read turns
 * graph values into members, Write sends them to the binary writer, and the JSON functions do the
 * same for text. ReadCtx carries what one read shares: the memo of objects already built, the
 * expansion budget and the first error. A failing step returns false and its callers pass that up,
 * while the chain of Path nodes tells where it happened. The size and class name helpers reproduce
 * what the platform's own collections would put into the file.
 */
#include "persistence/SaveCodecs.h"
#include "platform/log/EscapeText.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ash::save {

// ---- paths and read context ------------------------------------------------------------

std::string Path::Render(char rootMark) const {
    // Nodes know only their parent, so the chain is gathered upwards and replayed from the root.
    // The nodes "items", index 2 and "key" give items[2].key, or $.items[2].key with '$' as the
    // root mark. A node with neither index nor name adds nothing.
    std::vector<const Path*> chain;
    for (const Path* p = this; p; p = p->parent) chain.push_back(p);
    std::string out;
    if (rootMark) out += rootMark;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path* p = *it;
        if (p->index >= 0) {
            out += '[';
            out += std::to_string(p->index);
            out += ']';
        } else if (!p->name.empty()) {
            if (!out.empty()) out += '.';
            out.append(p->name);
        }
    }
    return out;
}

// The memo gets one slot per record of the graph. The budget grows with the input: a stream of
// 1000 bytes may expand to 64000 + 1048576 = 1112576 bytes.
ReadCtx::ReadCtx(const nrbf::Graph& g)
    : graph(g),
      memo_(g.recordCount()),
      classes_(g),
      // legitimate files never come near this: only strings or null runs referenced many
      // times over can make a small file expand into a large record
      budget_(64 * g.streamSize() + (1u << 20)) {}

// Only the first failure is kept, which is the innermost one, so an outer caller cannot replace it
// with something vaguer. The path is rendered at once because its nodes live on the callers'
// stacks. The result is false so that callers can return it directly.
bool ReadCtx::Fail(uint64_t offset, const Path& path, const std::string& message) {
    if (error.message.empty()) {
        error.offset = offset;
        error.message = path.Render() + ": " + message;
    }
    return false;
}

// Comparing before subtracting keeps the unsigned budget from wrapping. After a refusal the budget
// is zero, so later non-zero requests fail too.
bool ReadCtx::Spend(uint64_t bytes, uint64_t offset, const Path& path) {
    if (bytes <= budget_) {
        budget_ -= bytes;
        return true;
    }
    budget_ = 0;
    return Fail(offset, path,
                "the file expands beyond " + std::to_string(64 * graph.streamSize() + (1u << 20)) +
                    " bytes when read (shared strings or null runs referenced over and over); refusing it");
}

const std::string& ReadCtx::ClassName(const nrbf::Graph::Record& r) { return classes_.ClassName(r); }

std::string ReadCtx::Found(const nrbf::Graph::Value& v) {
    using K = nrbf::Graph::ValueKind;
    switch (v.kind) {
        case K::Null: return "null";
        case K::NullRun: return "a run of nulls";
        case K::Primitive: {
            auto name = nrbf::PrimitiveTypeName(v.primitive);
            bool vowel = !name.empty() && std::strchr("AEIOU", name[0]);
            return std::string(vowel ? "an " : "a ") + std::string(name);
        }
        case K::Object: break;
    }
    const auto& r = graph.record(v.record);
    switch (r.kind) {
        case nrbf::Graph::RecordKind::String: return "a String";
        case nrbf::Graph::RecordKind::Array: return "an array (object " + std::to_string(r.id) + ")";
        case nrbf::Graph::RecordKind::PrimitiveArray: return "a primitive array (object " + std::to_string(r.id) + ")";
        case nrbf::Graph::RecordKind::Class: break;
    }
    // The class name is text from the file, so it is escaped before it goes into a message.
    return "a " + EscapeText(ClassName(r)) + " object (object " + std::to_string(r.id) + ")";
}

// Has three outcomes: a record of the expected class, null with isNull set for a permitted null,
// or null with isNull clear after an error was recorded. Callers must look at isNull before they
// treat a null result as failure.
const nrbf::Graph::Record* ReadCtx::Expect(const nrbf::Graph::Value& v, std::string_view expected, const Path& path,
                                           bool allowNull, bool& isNull) {
    isNull = false;
    if (v.kind == nrbf::Graph::ValueKind::Null && allowNull) {
        isNull = true;
        return nullptr;
    }
    if (v.kind == nrbf::Graph::ValueKind::Object) {
        const auto& r = graph.record(v.record);
        if (r.kind == nrbf::Graph::RecordKind::Class && ClassName(r) == expected) return &r;
    }
    Fail(v.offset, path, "expected a " + std::string(expected) + " object, found " + Found(v));
    return nullptr;
}

// The returned positions follow the order of `names`, not the order of the members in the file, so
// a caller can use entry 0 for the first name it asked for.
const std::vector<int>* ReadCtx::Members(const nrbf::Graph::Record& r, const std::vector<std::string_view>& names,
                                         const Path& path) {
    std::string_view missing;
    if (const std::vector<int>* m = classes_.Members(r, names, missing)) return m;
    Fail(r.offset, path, "class " + EscapeText(ClassName(r)) + " has no member \"" + std::string(missing) + "\"");
    return nullptr;
}

// ---- JSON helpers -------------------------------------------------------------------------

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        // dump() keeps the quotes and escapes, so an empty string or one with control characters
        // is still visible in the message.
        case Json::value_t::string: return "the string " + j.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + j.dump();
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        default: return "a " + std::string(j.type_name());
    }
}

bool Codec<int32_t>::FromJson(const Json& j, int32_t& out, JsonCtx& c, const Path& p) {
    // Unsigned numbers are checked first and in their own type. Read as a signed 64-bit value,
    // 18446744073709551615 would become -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return c.Fail(p, "the integer " + j.dump() + " is outside the 32-bit range");
        out = static_cast<int32_t>(u);
        return true;
    }
    // A number written with a fraction, such as 3.0, is stored as a float and refused here, even
    // if its value is whole.
    if (!j.is_number_integer()) return c.Fail(p, "expected an integer, found " + JsonKind(j));
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return c.Fail(p, "the integer " + j.dump() + " is outside the 32-bit range");
    out = static_cast<int32_t>(v);
    return true;
}

namespace {

// Copying the bytes gives the exact bit pattern, which the NaN handling below depends on; a
// numeric conversion would lose it.
uint32_t FloatBits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}

float FloatOfBits(uint32_t u) {
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

// the double nearest to the shortest decimal text of `v`
double ShortestAsDouble(float v) {
    // Without a precision argument to_chars gives the shortest text that reads back to the same
    // float. 0.1f becomes "0.1" and then the double 0.1, where a plain widening would give about
    // 0.10000000149. The text has no terminator, so r.ptr marks its end.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

}  // namespace

// JSON numbers cannot express NaN or infinity, so these become strings. A NaN with any other
// pattern than 0x7FC00000 carries its eight hex digits along, so that FloatFromJson can restore
// the same bits.
Json FloatToJson(float v) {
    if (std::isnan(v)) {
        uint32_t bits = FloatBits(v);
        if (bits == 0x7FC00000u) return "NaN";
        char buf[32];
        std::snprintf(buf, sizeof(buf), "NaN:0x%08" PRIx32, bits);
        return buf;
    }
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Zero keeps its sign, because 0.0 and -0.0 differ in their bits although they compare equal.
    if (v == 0.0f) return std::signbit(v) ? -0.0 : 0.0;
    return ShortestAsDouble(v);
}

bool FloatFromJson(const Json& j, float& out, JsonCtx& c, const Path& p) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") {
            out = FloatOfBits(0x7FC00000u);
            return true;
        }
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            return true;
        }
        // The length is 6 characters for "NaN:0x" plus 8 hex digits. All the digits must parse and
        // the pattern must really be a NaN: 3F800000 is the number 1.0 and is refused.
        if (s.size() == 14 && s.compare(0, 6, "NaN:0x") == 0) {
            uint32_t bits = 0;
            auto r = std::from_chars(s.data() + 6, s.data() + s.size(), bits, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isnan(FloatOfBits(bits))) {
                out = FloatOfBits(bits);
                return true;
            }
        }
        return c.Fail(p, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", found " + JsonKind(j));
    }
    if (!j.is_number()) return c.Fail(p, "expected a number, found " + JsonKind(j));
    double d = j.get<double>();
    // from half a unit above the largest float on, a number rounds to infinity
    if (std::fabs(d) >= 0x1.ffffffp+127)
        return c.Fail(p, "the number " + j.dump() + " is outside the 32-bit float range");
    float f = static_cast<float>(d);
    // Also reached by numbers too small for a float: 1e-60 becomes 0 and -1e-60 becomes -0.
    // Returning here leaves the neighbour search to non-zero values.
    if (f == 0.0f) {
        out = std::signbit(d) ? -0.0f : 0.0f;
        return true;
    }
    // our own texts are the shortest decimal of a float; pick the float whose shortest
    // decimal is this number, so a value always reads back to the same 32 bits
    const float candidates[3] = {f, std::nextafter(f, -std::numeric_limits<float>::infinity()),
                                 std::nextafter(f, std::numeric_limits<float>::infinity())};
    // The nearest float is tried first, then its two neighbours; the finite check drops a
    // neighbour beyond the largest float. For 0.1 the first candidate already matches.
    for (float cand : candidates) {
        if (std::isfinite(cand) && ShortestAsDouble(cand) == d) {
            out = cand;
            return true;
        }
    }
    // The number is not the shortest text of any candidate, as with a hand-written 0.10000000149,
    // so the nearest float is taken.
    out = f;
    return true;
}

// ---- date-times and strings ------------------------------------------------------------

bool Codec<DateTime>::Read(ReadCtx& c, const nrbf::Graph::Value& v, DateTime& out, const Path& p) {
    if (v.kind != nrbf::Graph::ValueKind::Primitive || v.primitive != nrbf::PrimitiveType::DateTime)
        return c.Fail(v.offset, p, "expected a DateTime, found " + c.Found(v));
    // One 64-bit field holds both the tick count and the kind. The tick part has room for values
    // beyond the last valid date, hence the upper check.
    int64_t ticks = nrbf::DateTimeTicks(v.bits);
    if (ticks > nrbf::kMaxDateTimeTicks)
        return c.Fail(v.offset, p, "date-time of " + std::to_string(ticks) + " ticks is past the last valid instant");
    out.ticks = ticks;
    out.kind = static_cast<DateTimeKind>(nrbf::DateTimeKindBits(v.bits));
    return true;
}

bool Codec<DateTime>::FromJson(const Json& j, DateTime& out, JsonCtx& c, const Path& p) {
    if (!j.is_object()) return c.Fail(p, "expected {\"ticks\": N, \"kind\": K}, found " + JsonKind(j));
    // Unknown keys are refused, so a misspelled "kind" is reported instead of quietly leaving the
    // kind at 0.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ticks" && it.key() != "kind") return c.Fail(p, "unknown key \"" + it.key() + "\"");
    auto t = j.find("ticks");
    if (t == j.end()) return c.Fail(p, "a date-time needs \"ticks\"");
    Path tp{&p, "ticks"};
    if (!t->is_number_integer()) return c.Fail(tp, "expected an integer, found " + JsonKind(*t));
    // Each signedness is compared in its own type. An unsigned value beyond the signed 64-bit
    // range would otherwise turn negative before the comparison, and the get<int64_t> further down
    // relies on this check.
    if (t->is_number_unsigned() ? t->get<uint64_t>() > static_cast<uint64_t>(nrbf::kMaxDateTimeTicks)
                                : (t->get<int64_t>() < 0 || t->get<int64_t>() > nrbf::kMaxDateTimeTicks))
        return c.Fail(tp, "ticks must lie in 0.." + std::to_string(nrbf::kMaxDateTimeTicks) + ", found " + t->dump());
    int32_t kind = 0;
    if (auto k = j.find("kind"); k != j.end()) {
        Path kp{&p, "kind"};
        if (!Codec<int32_t>::FromJson(*k, kind, c, kp)) return false;
        if (kind < 0 || kind > 3) return c.Fail(kp, "kind must be 0 (unspecified), 1 (UTC), 2 (local) or 3");
    }
    out.ticks = t->get<int64_t>();
    out.kind = static_cast<DateTimeKind>(kind);
    return true;
}

bool Codec<SaveString>::Read(ReadCtx& c, const nrbf::Graph::Value& v, SaveString& out, const Path& p) {
    // Null and the empty string stay distinct: null resets `out`, while an empty record still
    // stores a string.
    if (v.kind == nrbf::Graph::ValueKind::Null) {
        out.reset();
        return true;
    }
    if (v.kind == nrbf::Graph::ValueKind::Object) {
        const auto& r = c.graph.record(v.record);
        if (r.kind == nrbf::Graph::RecordKind::String) {
            // The charge is made for each reference, since a record used many times is copied each
            // time. Adding the size of the string object makes empty strings cost something too.
            if (!c.Spend(r.text.size() + sizeof(std::string), v.offset, p)) return false;
            out.emplace(r.text);
            return true;
        }
    }
    return c.Fail(v.offset, p, "expected a String or null, found " + c.Found(v));
}

// ---- collections ----------------------------------------------------------------------------

int32_t ListCapacity(int32_t size) {
    // Capacity starts at 4 and doubles until the size fits: 4 gives 4, 5 gives 8 and 9 gives 16,
    // while an empty list has none.
    if (size <= 0) return 0;
    // Counted in 64 bits because a size above 2^30 doubles up to 2^31, which no longer fits the
    // result; the return line caps it at 2147483647.
    int64_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return static_cast<int32_t>(std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max()));
}

namespace {

// the prime sizes the platform's hash tables grow through
constexpr int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Trial division by odd numbers up to the square root; 2 is the only even number accepted. The
// divisor is 64 bits wide so that d * d cannot overflow.
bool IsPrime(int64_t n) {
    if ((n & 1) == 0) return n == 2;
    for (int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Returns the first table entry not below `min`, so 0 gives 3 and 14 gives 17. Beyond the table it
// tries odd numbers upwards and passes over primes that are one more than a multiple of 101.
int32_t GetPrime(int64_t min) {
    for (int32_t p : kPrimes)
        if (p >= min) return p;
    for (int64_t i = min | 1; i < std::numeric_limits<int32_t>::max(); i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return static_cast<int32_t>(i);
    return static_cast<int32_t>(min);
}

// Doubles and then rounds up to a prime: 3 goes to 6 and then 7, and 7 goes to 14 and then 17. The
// doubling is done in 64 bits, and a result past the limit is cut to the limit as long as that
// still enlarges the table.
int32_t ExpandPrime(int32_t oldSize) {
    int64_t newSize = 2LL * oldSize;
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
    return GetPrime(newSize);
}

}  // namespace

// Replays the growth of a table filled one entry at a time, which is not the same as taking the
// smallest prime that fits. For 10 entries the size goes 3, 7, 17, although 11 would be enough.
int32_t DictionaryHashSize(int32_t count) {
    if (count <= 0) return 0;
    int32_t size = GetPrime(0);
    while (size < count) size = ExpandPrime(size);
    return size;
}

// Both type arguments carry their assembly: the key type takes it from the schema, the float from
// the core library. KeyValuePairClassName must use the same two arguments.
std::string DictionaryClassName(const Schema& s) {
    return nrbf::GenericName("System.Collections.Generic.Dictionary",
                             {s.Qualified(EnumTraits<ResourceType>::typeName),
                              nrbf::QualifiedName("System.Single", nrbf::kMscorlib)});
}

std::string ComparerClassName(const Schema& s) {
    return nrbf::GenericName("System.Collections.Generic.EnumEqualityComparer",
                             {s.Qualified(EnumTraits<ResourceType>::typeName)});
}

std::string KeyValuePairClassName(const Schema& s) {
    return nrbf::GenericName("System.Collections.Generic.KeyValuePair",
                             {s.Qualified(EnumTraits<ResourceType>::typeName),
                              nrbf::QualifiedName("System.Single", nrbf::kMscorlib)});
}

// The form for a dictionary without entries, which lacks the KeyValuePairs member. WriteDictionary
// has to emit its values in exactly this order, because the layout is what gives them their
// meaning.
nrbf::ClassLayout LayoutOf<EmptyDictionaryTag>::Build(const Schema& s) {
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    return {DictionaryClassName(s), true, {"Version", "Comparer", "HashSize"},
            {MemberType::Primitive(PrimitiveType::Int32), MemberType::SystemClass(ComparerClassName(s)),
             MemberType::Primitive(PrimitiveType::Int32)}};
}

// Extends the empty layout, so the first three members stay the same in both forms and the pair
// array comes last.
nrbf::ClassLayout LayoutOf<DictionaryTag>::Build(const Schema& s) {
    nrbf::ClassLayout l = LayoutOf<EmptyDictionaryTag>::Build(s);
    l.memberNames.emplace_back("KeyValuePairs");
    l.memberTypes.push_back(nrbf::MemberType::SystemClass(KeyValuePairClassName(s) + "[]"));
    return l;
}

nrbf::ClassLayout LayoutOf<KeyValuePairTag>::Build(const Schema& s) {
    return {KeyValuePairClassName(s), true, {"key", "value"},
            {nrbf::MemberType::Class(std::string(EnumTraits<ResourceType>::typeName)),
             nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single)}};
}

namespace {

using Amounts = Dictionary<ResourceType, float>;

// every dictionary of the file shares the one default comparer of its key type
const char kComparerKey = 0;

// No values follow the record, so the object pointer is ignored. There is no comparer object in
// memory, and the address of kComparerKey stands in as its identity.
void WriteComparer(nrbf::Writer& w, const void*) { w.ClassRecord(SchemaOf(w).Layout<ComparerTag>()); }

// `object` must point to the dictionary itself, not to an array. The length announced to
// ClassArray has to match the elements written; Count and ForEach agree because each used slot has
// exactly one index entry.
void WritePairs(nrbf::Writer& w, const void* object) {
    const auto& d = *static_cast<const Amounts*>(object);
    const Schema& s = SchemaOf(w);
    const auto& pair = s.Layout<KeyValuePairTag>();
    w.ClassArray(nrbf::BinaryType::SystemClass, pair.name, d.Count());
    d.ForEach([&](ResourceType key, float value) {
        w.InlineClass(pair);
        Codec<ResourceType>::Write(w, key);
        w.Single(value);
    });
    w.EndArray();
}

void WriteDictionary(nrbf::Writer& w, const void* object) {
    const auto& d = *static_cast<const Amounts*>(object);
    const Schema& s = SchemaOf(w);
    int32_t count = d.Count();
    if (count == 0) {
        // a dictionary that never held an entry has no buckets and writes no pairs
        w.ClassRecord(s.Layout<EmptyDictionaryTag>());
        // The first zero is Version and the one after the comparer is HashSize. A hash size of
        // zero is what tells the reader that no pairs follow.
        w.Int32(0);
        w.Reference(&kComparerKey, &WriteComparer);
        w.Int32(0);
        return;
    }
    w.ClassRecord(s.Layout<DictionaryTag>());
    // Version is set to the entry count, the value a platform dictionary has after that many
    // additions and no other change.
    w.Int32(count);
    w.Reference(&kComparerKey, &WriteComparer);
    w.Int32(DictionaryHashSize(count));
    // The pair array has no address of its own, and `object` already identifies the dictionary in
    // Codec<ResourceAmounts>::Write, so the array is written as a new reference.
    w.NewReference(object, &WritePairs);
}


}  // namespace

void Codec<ResourceAmounts>::Write(nrbf::Writer& w, const ResourceAmounts& v) {
    // The address is the identity, so two fields holding the same pointer refer to one dictionary.
    if (v) w.Reference(v.get(), &WriteDictionary);
    else w.Null();
}

bool Codec<ResourceAmounts>::Read(ReadCtx& c, const nrbf::Graph::Value& v, ResourceAmounts& out, const Path& p) {
    bool isNull = false;
    const auto* rec = c.Expect(v, kDictionaryName, p, true, isNull);
    if (isNull) {
        out.reset();
        return true;
    }
    if (!rec) return false;
    auto& memo = c.Memo(v.record);
    // A record met before yields the dictionary built then, so fields that shared one in the file
    // share one in memory.
    if (memo) {
        out = std::static_pointer_cast<Amounts>(memo);
        return true;
    }
    const auto& info = c.graph.classInfo(*rec);
    // The members are looked up singly instead of through Members, which would fail on the empty
    // form because it has no KeyValuePairs.
    int hashIndex = info.MemberIndex("HashSize");
    int pairsIndex = info.MemberIndex("KeyValuePairs");
    if (hashIndex < 0) return c.Fail(rec->offset, p, "class " + c.ClassName(*rec) + " has no member \"HashSize\"");
    const auto* values = c.graph.values(*rec);
    int32_t hashSize = 0;
    Path hp{&p, "HashSize"};
    if (!Codec<int32_t>::Read(c, values[hashIndex], hashSize, hp)) return false;
    if (hashSize < 0) return c.Fail(values[hashIndex].offset, hp, "negative hash size " + std::to_string(hashSize));
    // The dictionary goes into the memo and `out` before its pairs are read. If a later step
    // fails, `out` therefore holds the pairs read so far, and callers must go by the return value.
    auto dict = std::make_shared<Amounts>();
    memo = dict;
    out = dict;
    // like the platform, a zero hash size means no entries, whatever else is there
    if (hashSize == 0) return true;
    Path pp{&p, "KeyValuePairs"};
    if (pairsIndex < 0) return c.Fail(rec->offset, pp, "missing for a hash size of " + std::to_string(hashSize));
    const auto& pv = values[pairsIndex];
    if (pv.kind != nrbf::Graph::ValueKind::Object || c.graph.record(pv.record).kind != nrbf::Graph::RecordKind::Array)
        return c.Fail(pv.offset, pp, "expected an array of key/value pairs, found " + c.Found(pv));
    const auto& array = c.graph.record(pv.record);
    const auto* elements = c.graph.values(array);
    static const std::vector<std::string_view> kMembers = {"key", "value"};
    for (uint32_t i = 0; i < array.valueCount; ++i) {
        // The parent is `p` and not `pp`, so a message names the fourth pair as amounts[3] and
        // leaves out KeyValuePairs.
        Path ep{&p, {}, static_cast<int64_t>(i)};
        bool pairNull = false;
        // Null is not permitted here, so a null element fails with an error.
        const auto* pair = c.Expect(elements[i], kPairName, ep, false, pairNull);
        if (!pair) return false;
        const auto* m = c.Members(*pair, kMembers, ep);
        if (!m) return false;
        // Charges three times the size of a bare pair; the dictionary also keeps a slot and an
        // index entry for each key.
        if (!c.Spend(sizeof(std::pair<ResourceType, float>) * 3, pair->offset, ep)) return false;
        const auto* pairValues = c.graph.values(*pair);
        ResourceType key{};
        float value = 0;
        Path kp{&ep, "key"}, vp{&ep, "value"};
        if (!Codec<ResourceType>::Read(c, pairValues[(*m)[0]], key, kp)) return false;
        if (!Codec<float>::Read(c, pairValues[(*m)[1]], value, vp)) return false;
        // Add leaves the first value in place when the key exists; the read stops there instead of
        // picking one of the two.
        if (!dict->Add(key, value))
            return c.Fail(pair->offset, kp, "the key " + std::to_string(static_cast<int32_t>(key)) + " appears twice");
    }
    return true;
}

// Writes an array of two-element arrays, which keeps the enumeration order. A null pointer gives
// null and an empty dictionary gives [], so FromJson can tell them apart.
Json Codec<ResourceAmounts>::ToJson(const ResourceAmounts& v, const JsonOptions& o) {
    if (!v) return nullptr;
    Json j = Json::array();
    v->ForEach([&](ResourceType key, float value) {
        Json pair = Json::array();
        pair.push_back(Codec<ResourceType>::ToJson(key, o));
        pair.push_back(FloatToJson(value));
        j.push_back(std::move(pair));
    });
    return j;
}

bool Codec<ResourceAmounts>::FromJson(const Json& j, ResourceAmounts& out, JsonCtx& c, const Path& p) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_array()) return c.Fail(p, "expected an array of [key, value] pairs or null, found " + JsonKind(j));
    auto dict = std::make_shared<Amounts>();
    for (size_t i = 0; i < j.size(); ++i) {
        Path ep{&p, {}, static_cast<int64_t>(i)};
        const Json& pair = j[i];
        if (!pair.is_array() || pair.size() != 2) return c.Fail(ep, "expected a [key, value] pair, found " + JsonKind(pair));
        ResourceType key{};
        float value = 0;
        // Key and value are addressed by position: a bad key in the third pair is reported at
        // [2][0], a bad value at [2][1].
        Path kp{&ep, {}, 0}, vp{&ep, {}, 1};
        if (!Codec<ResourceType>::FromJson(pair[0], key, c, kp)) return false;
        if (!FloatFromJson(pair[1], value, c, vp)) return false;
        if (!dict->Add(key, value))
            return c.Fail(kp, "the key " + std::to_string(static_cast<int32_t>(key)) + " appears twice");
    }
    // Assigned only after every pair was accepted, so a failed read leaves `out` as it was.
    out = std::move(dict);
    return true;
}

}  // namespace ash::save
