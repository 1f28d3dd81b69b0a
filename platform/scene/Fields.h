#pragma once
/// Designer-set fields of components and records, described once per class:
///
///   template <class F> static void Describe(F& f) {
///       Base::Describe(f);               // a derived class lists its base first
///       f.Field("speed", &Self::speed);
///   }
///
/// The one table drives scene-file loading, the `set` script action, the state dump and
/// the re-pointing of references when a template is copied.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace ash {

class GameObject;
class Transform;
class Component;

/// A field value that does not fit, with where it was found (a JSON pointer below the field).
class FieldError : public std::runtime_error {
public:
    FieldError(std::string where, const std::string& what) : std::runtime_error(what), where_(std::move(where)) {}
    /// Path below the field ("", "/2", "/2/count" …).
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

/// What reading a field may ask of the loader: references are resolved once every object
/// of the file exists, so reading defers them.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Runs `fn` after every object of the file is created (it may throw FieldError).
    virtual void Defer(std::function<void()> fn) = 0;
    /// The object a reference text names (an object path, "template:Name" …), or nullptr.
    virtual GameObject* FindObject(const std::string& ref) = 0;
    /// A designer data asset of `kind` by name, or nullptr.
    virtual std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) = 0;
    /// Where a designer file named by a field (a sound clip …) lies: relative paths are
    /// taken from the folder of the file being read; by default they stay as written.
    virtual std::filesystem::path ResolveFile(const std::string& path) { return path; }
};

/// Maps an object of a copied template to its copy (or returns it unchanged).
using RefRemap = std::function<Object*(Object*)>;

template <class M, class = void>
struct FieldIO;  // specialised per field type below

namespace detail {
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasEnumParse {
    template <class U>
    static auto test(int) -> decltype(ParseEnumName(std::declval<std::string_view>(), std::declval<U&>()), std::true_type{});
    template <class>
    static std::false_type test(...);
    static constexpr bool value = decltype(test<T>(0))::value;
};
/// Whether `EnumName(E)` is found by argument-dependent lookup (the game's enumerations).
template <class T>
struct HasEnumName {
    template <class U>
    static auto test(int) -> decltype(EnumName(std::declval<U>()), std::true_type{});
    template <class>
    static std::false_type test(...);
    static constexpr bool value = decltype(test<T>(0))::value;
};
}  // namespace detail

struct FieldDesc {
    std::string name;
    std::function<void(void* obj, const nlohmann::json&, FieldReader&)> read;
    std::function<nlohmann::json(const void* obj)> write;
    std::function<void(void* obj, const RefRemap&)> remap;  ///< empty for fields holding no reference
};

template <class T>
class FieldTable {
public:
    using Self = T;
    template <class M, class C>
    FieldTable& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        M T::*m = member;
        FieldDesc d;
        d.name = name;
        d.read = [m](void* o, const nlohmann::json& j, FieldReader& r) { FieldIO<M>::Read(static_cast<T*>(o)->*m, j, r); };
        d.write = [m](const void* o) { return FieldIO<M>::Write(static_cast<const T*>(o)->*m); };
        if constexpr (FieldIO<M>::kHasRefs) {
            d.remap = [m](void* o, const RefRemap& f) { FieldIO<M>::Remap(static_cast<T*>(o)->*m, f); };
        }
        fields.push_back(std::move(d));
        return *this;
    }
    std::vector<FieldDesc> fields;
};

/// The fields of a class, built once from its Describe.
struct TypeInfo {
    std::string name;
    std::vector<FieldDesc> fields;
    const FieldDesc* FindField(const std::string& n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T>
concept Described = requires(FieldTable<T>& f) { T::Describe(f); };

template <class T>
const TypeInfo& TypeInfoOf(const char* name) {
    static const TypeInfo info = [name] {
        TypeInfo i;
        i.name = name;
        if constexpr (Described<T>) {
            FieldTable<T> t;
            T::Describe(t);
            i.fields = std::move(t.fields);
        }
        return i;
    }();
    return info;
}

/// Reads a whole described record from a JSON object; unknown keys are errors.
template <class T>
void ReadRecord(T& rec, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_object()) throw FieldError("", "expected an object");
    const TypeInfo& info = TypeInfoOf<T>(typeid(T).name());
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldDesc* f = info.FindField(it.key());
        if (!f) throw FieldError("/" + it.key(), "unknown field \"" + it.key() + "\"");
        try {
            f->read(&rec, it.value(), r);
        } catch (const FieldError& e) {
            throw FieldError("/" + it.key() + e.where(), e.what());
        }
    }
}
template <class T>
nlohmann::json WriteRecord(const T& rec) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& f : TypeInfoOf<T>(typeid(T).name()).fields) j[f.name] = f.write(&rec);
    return j;
}

// ---- field types ----

template <>
struct FieldIO<bool> {
    static constexpr bool kHasRefs = false;
    static void Read(bool& v, const nlohmann::json& j, FieldReader&) {
        if (!j.is_boolean()) throw FieldError("", "expected true or false");
        v = j.get<bool>();
    }
    static nlohmann::json Write(bool v) { return v; }
};

template <class N>
struct FieldIO<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static constexpr bool kHasRefs = false;
    static void Read(N& v, const nlohmann::json& j, FieldReader&) {
        if constexpr (std::is_integral_v<N>) {
            if (!j.is_number_integer()) throw FieldError("", "expected an integer");
        } else {
            if (!j.is_number()) throw FieldError("", "expected a number");
        }
        v = j.get<N>();
    }
    static nlohmann::json Write(N v) { return v; }
};

template <class E>
struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHasRefs = false;
    static void Read(E& v, const nlohmann::json& j, FieldReader&) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<std::underlying_type_t<E>>());
            return;
        }
        if constexpr (detail::HasEnumParse<E>::value) {
            if (j.is_string()) {
                if (!ParseEnumName(j.get<std::string>(), v))
                    throw FieldError("", "unknown member \"" + j.get<std::string>() + "\"");
                return;
            }
            throw FieldError("", "expected an enumeration member name or its integer");
        }
        throw FieldError("", "expected an integer");
    }
    /// The member name where the enumeration has names (a value outside it: its integer),
    /// else the integer.
    static nlohmann::json Write(E v) {
        if constexpr (detail::HasEnumName<E>::value) {
            const auto name = EnumName(v);
            if (!name.empty()) return std::string(name);
        }
        return static_cast<std::underlying_type_t<E>>(v);
    }
};

template <>
struct FieldIO<std::string> {
    static constexpr bool kHasRefs = false;
    static void Read(std::string& v, const nlohmann::json& j, FieldReader&) {
        if (!j.is_string()) throw FieldError("", "expected a string");
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
inline float NumberAt(const nlohmann::json& j, size_t i) {
    if (!j[i].is_number()) throw FieldError("/" + std::to_string(i), "expected a number");
    return j[i].get<float>();
}
inline void ExpectArray(const nlohmann::json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) throw FieldError("", std::string("expected ") + what);
}
}  // namespace detail

template <>
struct FieldIO<Vector3> {
    static constexpr bool kHasRefs = false;
    static void Read(Vector3& v, const nlohmann::json& j, FieldReader&) {
        detail::ExpectArray(j, 3, "[x, y, z]");
        v = {detail::NumberAt(j, 0), detail::NumberAt(j, 1), detail::NumberAt(j, 2)};
    }
    static nlohmann::json Write(const Vector3& v) { return {v.x, v.y, v.z}; }
};
/// A position or direction as the dump writes it: [x, y, z].
inline nlohmann::json ToJson(const Vector3& v) { return FieldIO<Vector3>::Write(v); }

template <>
struct FieldIO<Vector2> {
    static constexpr bool kHasRefs = false;
    static void Read(Vector2& v, const nlohmann::json& j, FieldReader&) {
        detail::ExpectArray(j, 2, "[x, y]");
        v = {detail::NumberAt(j, 0), detail::NumberAt(j, 1)};
    }
    static nlohmann::json Write(const Vector2& v) { return {v.x, v.y}; }
};
template <>
struct FieldIO<Color> {
    static constexpr bool kHasRefs = false;
    static void Read(Color& v, const nlohmann::json& j, FieldReader&) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("", "expected [r, g, b] or [r, g, b, a]");
        v = {detail::NumberAt(j, 0), detail::NumberAt(j, 1), detail::NumberAt(j, 2), j.size() == 4 ? detail::NumberAt(j, 3) : 1.0f};
    }
    static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

template <class U>
struct FieldIO<std::vector<U>> {
    static constexpr bool kHasRefs = FieldIO<U>::kHasRefs;
    static void Read(std::vector<U>& v, const nlohmann::json& j, FieldReader& r) {
        if (!j.is_array()) throw FieldError("", "expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldIO<U>::Read(v[i], j[i], r);
            } catch (const FieldError& e) {
                throw FieldError("/" + std::to_string(i) + e.where(), e.what());
            }
        }
    }
    static nlohmann::json Write(const std::vector<U>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldIO<U>::Write(e));
        return a;
    }
    static void Remap(std::vector<U>& v, const RefRemap& f) {
        if constexpr (kHasRefs)
            for (auto& e : v) FieldIO<U>::Remap(e, f);
    }
};

/// Maps keyed by text (a designer table such as a language's terms), read from JSON
/// objects; kept ordered so that every walk over them is the same.
template <class U>
struct FieldIO<std::map<std::string, U>> {
    static constexpr bool kHasRefs = false;
    static_assert(!FieldIO<U>::kHasRefs, "maps of references are not supported");
    static void Read(std::map<std::string, U>& v, const nlohmann::json& j, FieldReader& r) {
        if (!j.is_object()) throw FieldError("", "expected an object");
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                FieldIO<U>::Read(v[it.key()], it.value(), r);
            } catch (const FieldError& e) {
                throw FieldError("/" + it.key() + e.where(), e.what());
            }
        }
    }
    static nlohmann::json Write(const std::map<std::string, U>& v) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& [k, e] : v) o[k] = FieldIO<U>::Write(e);
        return o;
    }
};

/// Nested records (plain classes with a Describe), read from JSON objects.
template <class R>
struct FieldIO<R, std::enable_if_t<Described<R> && !std::is_base_of_v<Object, R>>> {
    static constexpr bool kHasRefs = false;
    static void Read(R& v, const nlohmann::json& j, FieldReader& r) { ReadRecord(v, j, r); }
    static nlohmann::json Write(const R& v) { return WriteRecord(v); }
};

/// Designer data assets: classes with `static constexpr const char* kAssetKind`, named in
/// files by their asset name (never written inline).
template <class A>
concept Asset = requires { A::kAssetKind; };

/// Records held by shared pointer (the game passes such records by reference).
template <class R>
struct FieldIO<std::shared_ptr<R>, std::enable_if_t<Described<R> && !Asset<R>>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<R>& v, const nlohmann::json& j, FieldReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto p = std::make_shared<R>();
        ReadRecord(*p, j, r);
        v = std::move(p);
    }
    static nlohmann::json Write(const std::shared_ptr<R>& v) { return v ? WriteRecord(*v) : nlohmann::json(); }
};

template <class A>
struct FieldIO<std::shared_ptr<A>, std::enable_if_t<Asset<A>>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<A>& v, const nlohmann::json& j, FieldReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("", std::string("expected the name of a ") + A::kAssetKind + " asset");
        auto p = r.FindAsset(A::kAssetKind, j.get<std::string>());
        if (!p) throw FieldError("", std::string("no ") + A::kAssetKind + " asset named \"" + j.get<std::string>() + "\"");
        v = std::static_pointer_cast<A>(p);
    }
    /// Assets carry their file name in `name`.
    static nlohmann::json Write(const std::shared_ptr<A>& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
};

/// References to scene objects and components are written as the object's path.
nlohmann::json WriteObjectRef(const Object* target);
/// The object a reference names: a path text or {"path": …}; throws FieldError when none.
GameObject* ResolveObjectRef(const nlohmann::json& j, FieldReader& r);

/// (The target class may still be incomplete where a Describe names the field.)
template <class T>
struct FieldIO<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static void Read(Ref<T>& v, const nlohmann::json& j, FieldReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string() && !j.is_object()) throw FieldError("", "expected an object path");
        r.Defer([&v, j, &r] {
            GameObject* go = ResolveObjectRef(j, r);
            T* t = Pick(go);
            if (!t) throw FieldError("", std::string("the reference does not name a ") + TargetName());
            v = Ref<T>(t);
        });
    }
    static nlohmann::json Write(const Ref<T>& v) { return WriteObjectRef(AsObject(v.get())); }
    static void Remap(Ref<T>& v, const RefRemap& f) {
        if (T* t = v.get()) v = Ref<T>(dynamic_cast<T*>(f(AsObject(t))));
    }
    static Object* AsObject(T* t) {
        if constexpr (std::is_base_of_v<Object, T>) return t;
        else return dynamic_cast<Object*>(t);
    }
    static T* Pick(GameObject* go);  // defined in GameObject.h (objects, transforms, components, interfaces)
    static const char* TargetName() {
        if constexpr (requires { T::kTypeName; }) return T::kTypeName;
        else return "object";
    }
};

}  // namespace ash
