// The quick JSON reader of the save record: a recursive descent over the bytes, the
// record's own lists and records filled in as they go by, every other value handed to its
// codec's FromJson as the full reader hands it (so the rules are the codecs' own). It
// gives up (returns false all the way up) on anything it is not sure to read as the JSON
// library does: \u escapes, a byte-order mark, integers beyond 64 bits, floats out of
// range, deep nesting; and on any error, whose message is the full reader's to give.

#include "persistence/SaveJsonFast.h"

#include <charconv>
#include <cmath>

#include "persistence/SaveCodecs.h"

namespace ash::save {
namespace {

/// Nesting deeper than this is left to the full reader (the record itself is 5 deep).
constexpr int kMaxDepth = 32;

template <typename R>
using IsRecord = std::void_t<decltype(RecordTraits<R>::className)>;

template <typename T, typename = void>
struct IsStreamedRecord : std::false_type {};
template <typename R>
struct IsStreamedRecord<R, IsRecord<R>> : std::true_type {};

template <typename T>
struct IsList : std::false_type {};
template <typename E>
struct IsList<SaveList<E>> : std::true_type {};

template <typename T, typename = void>
struct IsSharedRecord : std::false_type {};
template <typename R>
struct IsSharedRecord<std::shared_ptr<R>, IsRecord<R>> : std::true_type {};

class QuickReader {
public:
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Root(SavingData& data) {
        // a byte-order mark is the JSON library's to skip
        if (p_ < end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        Ws();
        if (p_ >= end_ || *p_ != '{') return false;
        if (!Record(data, 0)) return false;
        Ws();
        return p_ == end_;
    }

private:
    void Ws() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    enum class Next { more, closed, bad };
    /// After an element of a container closed by `close`: a comma (more), the close, or
    /// anything else.
    Next AfterElement(char close) {
        Ws();
        if (p_ >= end_) return Next::bad;
        if (*p_ == ',') {
            ++p_;
            return Next::more;
        }
        if (*p_ != close) return Next::bad;
        ++p_;
        return Next::closed;
    }
    bool Eat(char c) {
        Ws();
        if (p_ >= end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // ---- scalars ----

    /// A string's bytes after its opening quote, up to and past its closing quote.
    bool StringBody(std::string& out) {
        out.clear();
        const char* run = p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                out.append(run, p_);
                if (++p_ >= end_) return false;
                switch (*p_) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    default: return false;  // \u and anything else
                }
                run = ++p_;
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            if (!Utf8Sequence()) return false;
        }
        return false;
    }

    /// One well-formed UTF-8 sequence of two to four bytes at p_ (the JSON library's rule).
    bool Utf8Sequence() {
        const auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const ptrdiff_t left = end_ - p_;
        const unsigned char c = b(0);
        auto in = [](unsigned char v, unsigned char lo, unsigned char hi) { return v >= lo && v <= hi; };
        int n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (in(c, 0xC2, 0xDF)) n = 2;
        else if (c == 0xE0) n = 3, lo = 0xA0;
        else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) n = 3;
        else if (c == 0xED) n = 3, hi = 0x9F;
        else if (c == 0xF0) n = 4, lo = 0x90;
        else if (in(c, 0xF1, 0xF3)) n = 4;
        else if (c == 0xF4) n = 4, hi = 0x8F;
        else return false;
        if (left < n || !in(b(1), lo, hi)) return false;
        for (int i = 2; i < n; ++i)
            if (!in(b(i), 0x80, 0xBF)) return false;
        p_ += n;
        return true;
    }

    /// A number as the JSON library reads it: an integer without fraction or exponent is a
    /// signed (negative) or unsigned value, anything else a double.
    bool Number(Json& out) {
        const char* start = p_;
        bool negative = false, isFloat = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        auto digits = [&] {
            const char* d = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ > d;
        };
        if (p_ >= end_) return false;
        if (*p_ == '0') {
            ++p_;
            if (p_ < end_ && *p_ >= '0' && *p_ <= '9') return false;
        } else if (!digits()) {
            return false;
        }
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
            isFloat = true;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
            isFloat = true;
        }
        if (isFloat) {
            double v = 0;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;
            out = v;
        } else if (negative) {
            int64_t v = 0;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        } else {
            uint64_t v = 0;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        }
        return true;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    /// Any value but an object or an array, as the JSON library hands it over.
    bool Scalar(Json& out) {
        switch (*p_) {
            case '"': {
                ++p_;
                std::string s;
                if (!StringBody(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return Literal("true");
            case 'f': out = false; return Literal("false");
            case 'n': out = nullptr; return Literal("null");
            default: return (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) && Number(out);
        }
    }

    /// Any value as a JSON value of its own (a dictionary, a date-time, …).
    bool Gather(Json& out, int depth) {
        Ws();
        if (p_ >= end_) return false;
        if (*p_ == '{' || *p_ == '[') {
            if (depth > kMaxDepth) return false;
            const bool object = *p_ == '{';
            ++p_;
            out = object ? Json::object() : Json::array();
            Ws();
            if (p_ < end_ && *p_ == (object ? '}' : ']')) {
                ++p_;
                return true;
            }
            for (;;) {
                if (object) {
                    if (!Eat('"') || !StringBody(key_) || !Eat(':')) return false;
                    // a repeated key takes its last value, in the place of the first
                    if (!Gather(out[key_], depth + 1)) return false;
                } else {
                    out.push_back(nullptr);
                    if (!Gather(out.back(), depth + 1)) return false;
                }
                const Next n = AfterElement(object ? '}' : ']');
                if (n != Next::more) return n == Next::closed;
            }
        }
        return Scalar(out);
    }

    // ---- the record ----

    template <typename T>
    bool Value(T& target, int depth) {
        Ws();
        if (p_ >= end_) return false;
        const char c = *p_;
        if (c == '{' || c == '[') {
            if (depth > kMaxDepth) return false;
            if constexpr (IsStreamedRecord<T>::value) {
                return c == '{' && Record(target, depth);
            } else if constexpr (IsSharedRecord<T>::value) {
                if (c != '{') return false;
                target = std::make_shared<typename T::element_type>();
                return Record(*target, depth);
            } else if constexpr (IsList<T>::value) {
                if (c != '[') return false;
                target = std::make_shared<typename T::element_type>();
                return List(*target, depth);
            } else {
                Json j;
                return Gather(j, depth) && Codec<T>::FromJson(j, target, ctx_, root_);
            }
        }
        if constexpr (std::is_same_v<T, SaveString>) {
            // names and ids: straight into the record
            if (c == '"') {
                ++p_;
                target.emplace();
                return StringBody(*target);
            }
        }
        Json j;
        return Scalar(j) && Codec<T>::FromJson(j, target, ctx_, root_);
    }

    template <typename E>
    bool List(std::vector<E>& out, int depth) {
        ++p_;  // '['
        Ws();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            out.emplace_back();
            if (!Value(out.back(), depth + 1)) return false;
            const Next n = AfterElement(']');
            if (n != Next::more) return n == Next::closed;
        }
    }

    template <typename R>
    bool Record(R& out, int depth) {
        using Read = bool (*)(QuickReader&, R&, int);
        static const std::vector<Read> reads = [] {
            std::vector<Read> v;
            ForEachField<R>([&](const auto& f) {
                using F = std::decay_t<decltype(f)>;
                v.push_back([](QuickReader& r, R& rec, int d) { return r.Value(F::Get(rec), d); });
            });
            return v;
        }();
        const auto& names = FieldNames<R>();
        ++p_;  // '{'
        Ws();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        size_t expected = 0;  // fields mostly come in their order
        for (;;) {
            if (!Eat('"')) return false;
            const char* key = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            if (p_ >= end_ || *p_ != '"') return false;  // field names are plain ASCII
            const std::string_view k(key, static_cast<size_t>(p_ - key));
            ++p_;
            size_t field = names.size();
            if (expected < names.size() && names[expected] == k) {
                field = expected;
            } else {
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == k) field = i;
            }
            if (field == names.size() || !Eat(':')) return false;
            if (!reads[field](*this, out, depth + 1)) return false;
            expected = field + 1;
            const Next n = AfterElement('}');
            if (n != Next::more) return n == Next::closed;
        }
    }

    const char* p_;
    const char* end_;
    JsonCtx ctx_;
    const Path root_{nullptr, {}};
    std::string key_;
};

}  // namespace

std::shared_ptr<SavingData> QuickSaveFromJsonText(std::string_view text) {
    auto data = std::make_shared<SavingData>();
    QuickReader reader(text);
    if (!reader.Root(*data)) return nullptr;
    return data;
}

}  // namespace ash::save
