#pragma once
/// A scene object: name, tag, layer, active flag, a transform in a parent/children tree
/// and its components. Objects are created through the Scene (or a template store) and
/// destroyed through it; they are never deleted directly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace ash {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// 0–31.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Destroyed now and on its way out (scene searches pass it over).
    bool destroyMarked() const { return destroyMarked_; }
    /// The object's place among the scene's objects: one created later has a larger
    /// number (the scene's searches walk objects in this order).
    uint64_t creationOrder() const { return creationOrder_; }
    /// Activating runs the creation step of behaviours that have not had it and OnEnable;
    /// deactivating runs OnDisable and stops the behaviours' routines.
    void SetActive(bool active);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }
    /// Kept in a template store, outside the running scene.
    bool isTemplate() const { return isTemplate_; }
    /// Kept when the scene is replaced by another (set on the root: Scene::DontDestroyOnLoad).
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    /// "Root/Child/Grandchild".
    std::string Path() const;

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    /// Takes ownership; on an active object of the running scene the creation step
    /// (and OnEnable) run at once, unless the scene is building a batch.
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    /// On this object or below it, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// On this object or above it.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr) {
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    /// Calls CallMethod(name) on every behaviour of this object.
    bool SendMessage(std::string_view name);

private:
    friend class Scene;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool destroyMarked_ = false;
    bool dontDestroyOnLoad_ = false;
    uint64_t creationOrder_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- component conveniences ----
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

template <class T>
T* FieldIO<Ref<T>>::Pick(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return go;
    else if constexpr (std::is_same_v<T, Transform>) return go->transform();
    else return go->GetComponent<T>();  // a component class or an interface one implements
}

}  // namespace ash
