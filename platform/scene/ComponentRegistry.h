#pragma once
/// Binds type names used in scene files to component classes, and asset kinds used in
/// designer-data files to their record classes. Each subsystem registers its classes in a
/// `Register…(ComponentRegistry&)` function; content/ calls them all once.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace ash {

class ComponentRegistry {
public:
    struct ComponentType {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        const TypeInfo* info;
    };
    struct AssetKind {
        std::string kind;
        /// Builds the asset from its file's JSON (throws FieldError with the place).
        std::function<std::shared_ptr<void>(const nlohmann::json&, FieldReader&, const std::string& name)> load;
    };

    /// The registry every loader uses.
    static ComponentRegistry& Global();

    template <class T>
    void Register() {
        ComponentType t{T::kTypeName, [] { return std::make_unique<T>(); }, &TypeInfoOf<T>(T::kTypeName)};
        components_[t.name] = std::move(t);
    }
    /// An asset class with a Describe, a `name` field and `static constexpr kAssetKind`.
    template <class A>
    void RegisterAsset() {
        AssetKind k;
        k.kind = A::kAssetKind;
        k.load = [](const nlohmann::json& j, FieldReader& r, const std::string& name) -> std::shared_ptr<void> {
            auto a = std::make_shared<A>();
            ReadRecord(*a, j, r);
            a->name = name;
            if constexpr (requires(A& x) { x.OnLoaded(); }) a->OnLoaded();
            return a;
        };
        assets_[k.kind] = std::move(k);
    }

    const ComponentType* FindComponent(const std::string& name) const {
        auto it = components_.find(name);
        return it == components_.end() ? nullptr : &it->second;
    }
    const AssetKind* FindAsset(const std::string& kind) const {
        auto it = assets_.find(kind);
        return it == assets_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ComponentType>& components() const { return components_; }
    const std::map<std::string, AssetKind>& assetKinds() const { return assets_; }

private:
    std::map<std::string, ComponentType> components_;
    std::map<std::string, AssetKind> assets_;
};

inline ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

}  // namespace ash
