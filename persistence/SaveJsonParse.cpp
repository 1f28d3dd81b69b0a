// Reading the save record from JSON events (the JSON library's SAX parser): a stack of
// frames, one per open JSON container. Records and lists are filled in as their members
// and elements arrive; any other value (a date-time, an enumeration object, a dictionary,
// a scalar) is handed to its codec's FromJson, whole, so the rules and the messages are
// the codecs' own.

#include "persistence/SaveJsonParse.h"

#include "persistence/SaveCodecs.h"
#include "persistence/SaveJsonFast.h"

namespace ash::save {
namespace {

enum class Start { Scalar, Object, Array };

const char* StartKind(Start s) { return s == Start::Object ? "an object" : "an array"; }

class Reader;

/// One open JSON container.
struct Frame {
    virtual ~Frame() = default;
    /// The next value inside this container begins: a scalar (in `j`), an object or an array.
    virtual bool Value(Reader& r, Start s, Json&& j) = 0;
    virtual bool Key(Reader&, std::string&) { return true; }
    /// The container closes (or, inside a gathered value, one of its inner containers):
    /// `done` when this frame is finished.
    virtual bool End(Reader& r, bool& done) = 0;
};

class Reader : public nlohmann::json_sax<Json> {
public:
    JsonCtx ctx;
    std::string syntax;  ///< the parser's message when the text is not JSON
    std::vector<std::unique_ptr<Frame>> stack;

    bool null() override { return Scalar(Json(nullptr)); }
    bool boolean(bool v) override { return Scalar(Json(v)); }
    bool number_integer(number_integer_t v) override { return Scalar(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(Json(v)); }
    bool string(string_t& v) override { return Scalar(Json(std::move(v))); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(Start::Object); }
    bool start_array(std::size_t) override { return Open(Start::Array); }
    bool key(string_t& k) override {
        if (!failed_) Check(stack.back()->Key(*this, k));
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        syntax = e.what();
        return false;
    }

private:
    // after a misfit the parse goes on, ignoring what comes: a later syntax error is the
    // one reported, as when the whole text is parsed first
    void Check(bool ok) {
        if (!ok) failed_ = true;
    }
    bool Scalar(Json&& j) {
        if (!failed_) Check(stack.back()->Value(*this, Start::Scalar, std::move(j)));
        return true;
    }
    bool Open(Start s) {
        if (!failed_) Check(stack.back()->Value(*this, s, Json()));
        return true;
    }
    bool Close() {
        if (failed_) return true;
        bool done = false;
        Check(stack.back()->End(*this, done));
        if (done && !failed_) stack.pop_back();
        return true;
    }
    bool failed_ = false;
};

template <typename T>
bool Begin(Reader& r, T& target, const Path& path, Start s, Json&& j);

/// A value gathered whole, then read by its codec.
template <typename T>
class GatherFrame : public Frame {
public:
    GatherFrame(T& target, const Path& path, Start s)
        : target_(target), path_(path), root_(s == Start::Object ? Json::object() : Json::array()) {
        open_.push_back(&root_);
    }
    bool Value(Reader&, Start s, Json&& j) override {
        Json* top = open_.back();
        Json* slot = nullptr;
        if (top->is_object()) {
            slot = &(*top)[key_];
        } else {
            top->push_back(nullptr);
            slot = &top->back();
        }
        if (s == Start::Scalar) {
            *slot = std::move(j);
        } else {
            *slot = s == Start::Object ? Json::object() : Json::array();
            open_.push_back(slot);
        }
        return true;
    }
    bool Key(Reader&, std::string& k) override {
        key_ = std::move(k);
        return true;
    }
    bool End(Reader& r, bool& done) override {
        open_.pop_back();
        done = open_.empty();
        return !done || Codec<T>::FromJson(root_, target_, r.ctx, path_);
    }

private:
    T& target_;
    const Path& path_;
    Json root_;
    std::vector<Json*> open_;  ///< the containers open inside the value, outermost first
    std::string key_;
};

/// A record's members, each read as it arrives.
template <typename R>
class RecordFrame : public Frame {
public:
    RecordFrame(R& target, const Path& path) : target_(target), path_(path) {}

    bool Key(Reader& r, std::string& k) override {
        const auto& names = FieldNames<R>();
        field_ = names.size();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == k) field_ = i;
        if (field_ == names.size())
            return r.ctx.Fail(path_, "unknown field \"" + k + "\" in " + std::string(RecordTraits<R>::className));
        child_ = Path{&path_, names[field_]};
        return true;
    }
    bool Value(Reader& r, Start s, Json&& j) override { return Fields()[field_](r, target_, child_, s, std::move(j)); }
    bool End(Reader&, bool& done) override {
        done = true;
        return true;
    }

private:
    using Reads = bool (*)(Reader&, R&, const Path&, Start, Json&&);
    static const std::vector<Reads>& Fields() {
        static const std::vector<Reads> reads = [] {
            std::vector<Reads> v;
            ForEachField<R>([&](const auto& f) {
                using F = std::decay_t<decltype(f)>;
                v.push_back([](Reader& r, R& rec, const Path& p, Start s, Json&& j) {
                    return Begin(r, F::Get(rec), p, s, std::move(j));
                });
            });
            return v;
        }();
        return reads;
    }

    R& target_;
    const Path& path_;
    Path child_;
    size_t field_ = 0;
};

/// A list's elements, each read as it arrives.
template <typename E>
class ListFrame : public Frame {
public:
    ListFrame(std::vector<E>& target, const Path& path) : target_(target), path_(path) {}
    bool Value(Reader& r, Start s, Json&& j) override {
        child_ = Path{&path_, {}, static_cast<int64_t>(target_.size())};
        target_.emplace_back();
        return Begin(r, target_.back(), child_, s, std::move(j));
    }
    bool End(Reader&, bool& done) override {
        done = true;
        return true;
    }

private:
    std::vector<E>& target_;
    const Path& path_;
    Path child_;
};

template <typename R>
using IsRecord = std::void_t<decltype(RecordTraits<R>::className)>;

template <typename T, typename = void>
struct Streams : std::false_type {};
template <typename R>
struct Streams<R, IsRecord<R>> : std::true_type {
    static bool Push(Reader& r, R& target, const Path& path, Start s) {
        if (s != Start::Object)
            return r.ctx.Fail(path, "expected a " + std::string(RecordTraits<R>::className) + " object, found " +
                                        StartKind(s));
        r.stack.push_back(std::make_unique<RecordFrame<R>>(target, path));
        return true;
    }
};
template <typename R>
struct Streams<std::shared_ptr<R>, IsRecord<R>> : std::true_type {
    static bool Push(Reader& r, std::shared_ptr<R>& target, const Path& path, Start s) {
        target = std::make_shared<R>();
        return Streams<R>::Push(r, *target, path, s);
    }
};
template <typename E>
struct Streams<SaveList<E>> : std::true_type {
    static bool Push(Reader& r, SaveList<E>& target, const Path& path, Start s) {
        if (s != Start::Array) return r.ctx.Fail(path, std::string("expected an array or null, found ") + StartKind(s));
        target = std::make_shared<std::vector<E>>();
        r.stack.push_back(std::make_unique<ListFrame<E>>(*target, path));
        return true;
    }
};

template <typename T>
bool Begin(Reader& r, T& target, const Path& path, Start s, Json&& j) {
    if (s == Start::Scalar) return Codec<T>::FromJson(j, target, r.ctx, path);
    if constexpr (Streams<T>::value) {
        return Streams<T>::Push(r, target, path, s);
    } else {
        r.stack.push_back(std::make_unique<GatherFrame<T>>(target, path, s));
        return true;
    }
}

/// The whole text: one SavingData object.
class RootFrame : public Frame {
public:
    RootFrame(SavingData& data, const Path& path) : data_(data), path_(path) {}
    bool Value(Reader& r, Start s, Json&& j) override {
        if (s == Start::Scalar)
            return r.ctx.Fail(path_, "expected a SavingData object, found " + JsonKind(j));
        return Streams<SavingData>::Push(r, data_, path_, s);
    }
    bool End(Reader&, bool& done) override {
        done = true;
        return true;
    }

private:
    SavingData& data_;
    const Path& path_;
};

}  // namespace
}  // namespace ash::save

namespace ash {

std::shared_ptr<SavingData> SaveFromJsonText(std::string_view text, SaveJsonParseError& error) {
    // the text save show prints is read the quick way; anything the quick reader leaves
    // (and every error, with its message) is read again here
    if (auto quick = save::QuickSaveFromJsonText(text)) return quick;
    auto data = std::make_shared<SavingData>();
    save::Path root{nullptr, {}};
    save::Reader reader;
    reader.stack.push_back(std::make_unique<save::RootFrame>(*data, root));
    if (!save::Json::sax_parse(text.begin(), text.end(), &reader)) {
        error.notJson = true;
        error.message = reader.syntax;
        return nullptr;
    }
    if (!reader.ctx.error.empty()) {
        error.notJson = false;
        error.message = reader.ctx.error;
        return nullptr;
    }
    return data;
}

}  // namespace ash
