#pragma once
/// Components: what a game object carries. Every concrete class names itself with
/// ASH_COMPONENT(ClassName) so that the engine can copy it for templates and find its
/// designer fields.

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <nlohmann/json.hpp>

#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace ash {

class GameObject;
class Behaviour;

/// The per-frame engine calls a behaviour class has code for (bits of FrameCalls()).
enum FrameCall : unsigned { kCallsUpdate = 1, kCallsFixedUpdate = 2, kCallsLateUpdate = 4, kCallsAll = 7 };

/// Which of Update, FixedUpdate and LateUpdate class T has code for: the engine skips the
/// others, whose empty bodies in Behaviour do nothing. A call T does not let us see (an
/// override that is not public) counts as having code.
template <class T>
constexpr unsigned FrameCallsOf() {
    using Empty = void (Behaviour::*)();
    unsigned calls = 0;
    if constexpr (!requires { &T::Update; }) calls |= kCallsUpdate;
    else if (!std::is_same_v<decltype(&T::Update), Empty>) calls |= kCallsUpdate;
    if constexpr (!requires { &T::FixedUpdate; }) calls |= kCallsFixedUpdate;
    else if (!std::is_same_v<decltype(&T::FixedUpdate), Empty>) calls |= kCallsFixedUpdate;
    if constexpr (!requires { &T::LateUpdate; }) calls |= kCallsLateUpdate;
    else if (!std::is_same_v<decltype(&T::LateUpdate), Empty>) calls |= kCallsLateUpdate;
    return calls;
}
class Transform;
class Engine;

class Component : public Object {
public:
    Component() = default;
    /// A copy belongs to no object until it is added to one.
    Component(const Component& o) : Object(o) {}
    ~Component() override = default;

    virtual const char* TypeName() const = 0;
    /// A copy carrying the same designer fields (used when a template is instantiated).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// The designer fields of the concrete class.
    virtual const TypeInfo& Type() const = 0;
    /// FrameCallsOf the concrete class (every call for a class that does not say).
    virtual unsigned FrameCalls() const { return kCallsAll; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Engine& engine() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// The state shown for this component in the `run` dump; the default shows the
    /// designer fields.
    virtual void DumpState(nlohmann::json& out) const;

    /// Called by the engine when the component joins an object (before any engine call).
    virtual void OnAttached() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
};

}  // namespace ash

#define ASH_COMPONENT(T)                                                                      \
public:                                                                                       \
    [[maybe_unused]] static constexpr const char* kTypeName = #T;                                           \
    const char* TypeName() const override { return #T; }                                      \
    unsigned FrameCalls() const override {                                                    \
        /* a subclass that does not name itself may have code of its own */                 \
        return typeid(*this) == typeid(T) ? ::ash::FrameCallsOf<T>() : ::ash::kCallsAll;      \
    }                                                                                         \
    std::unique_ptr<::ash::Component> Clone() const override { return std::make_unique<T>(*this); } \
    const ::ash::TypeInfo& Type() const override { return ::ash::TypeInfoOf<T>(#T); }

// The same for a class whose header only declares the classes some of its designer
// references point to (they live in a layer above it): the header says
// ASH_COMPONENT_DECLARED(T), and one .cpp that sees every referenced class says
// ASH_COMPONENT_DEFINED(T) inside the class's namespace.
#define ASH_COMPONENT_DECLARED(T)                                                             \
public:                                                                                       \
    [[maybe_unused]] static constexpr const char* kTypeName = #T;                                           \
    const char* TypeName() const override { return #T; }                                      \
    unsigned FrameCalls() const override {                                                    \
        /* a subclass that does not name itself may have code of its own */                 \
        return typeid(*this) == typeid(T) ? ::ash::FrameCallsOf<T>() : ::ash::kCallsAll;      \
    }                                                                                         \
    std::unique_ptr<::ash::Component> Clone() const override;                                 \
    const ::ash::TypeInfo& Type() const override;

#define ASH_COMPONENT_DEFINED(T)                                                              \
    std::unique_ptr<::ash::Component> T::Clone() const { return std::make_unique<T>(*this); } \
    const ::ash::TypeInfo& T::Type() const { return ::ash::TypeInfoOf<T>(#T); }

// references in designer fields need the object's class wherever a component is described
#include "platform/scene/GameObject.h"
