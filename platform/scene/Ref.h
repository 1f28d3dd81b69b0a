#pragma once
/// Object identity and observer handles. A `Ref<T>` to a scene object or component reads
/// as none (nullptr) once its target has been destroyed; nothing ever dangles.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/log/Assert.h"

namespace ash {

class Object;

/// Shared between an object and every handle to it; cleared when the object dies.
struct LifeBlock {
    Object* target = nullptr;
};

/// Base of everything the scene owns (game objects, transforms, components).
class Object {
public:
    Object();
    /// A copy is a new object with its own identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// Unique per run, increasing in creation order.
    uint64_t GetInstanceID() const { return id_; }
    /// False once destroyed (at the end of the frame the destroy was asked in).
    bool IsAlive() const { return life_->target != nullptr; }
    const std::shared_ptr<LifeBlock>& life() const { return life_; }

protected:
    /// Makes every handle read as none. Called by the scene when the object is freed.
    void Kill() { life_->target = nullptr; }
    friend class Scene;

private:
    std::shared_ptr<LifeBlock> life_;
    uint64_t id_;
};

/// Observer handle. T may be any class reachable from an Object (also an interface).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* p) {
        if (p) {
            ptr_ = p;
            life_ = LifeOf(p);
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.lifeBlock() : nullptr) {}

    /// The target, or nullptr once it has been destroyed.
    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    /// The target; calling it on a handle that reads as none is a programming error.
    T& operator*() const {
        T* p = get();
        ASH_ASSERT(p != nullptr, "a Ref that reads as none was dereferenced");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }

private:
    template <class U>
    static std::shared_ptr<LifeBlock> LifeOf(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return static_cast<const Object*>(p)->life();
        } else {
            // an interface pointer: its object is found by a cross cast
            const Object* o = dynamic_cast<const Object*>(p);
            return o ? o->life() : nullptr;
        }
    }
    T* ptr_ = nullptr;
    std::shared_ptr<LifeBlock> life_;
};

/// Makes a handle from a raw pointer (nullptr gives none).
template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace ash
