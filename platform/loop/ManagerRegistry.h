#pragma once
/// The managers of one engine: at most one object per class, each registered by the object
/// itself in its creation step and removed when it goes. The game's managers are reached
/// through it (their `X::shared(...)` accessors), so two engines in one process never see
/// each other's managers.

#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"

namespace ash {

class ManagerRegistry {
public:
    /// Makes `obj` the engine's T (replacing an earlier one).
    template <class T>
    void Set(T* obj) {
        Put(typeid(T), Ref<Object>(obj));
    }
    /// Forgets the engine's T when it is `obj` (a newer T stays).
    template <class T>
    void Remove(T* obj) {
        if (Find<T>() == obj) Put(typeid(T), Ref<Object>());
    }
    /// The engine's T, or none (also once it has been destroyed).
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindObject(typeid(T)));
    }

private:
    void Put(std::type_index type, Ref<Object> obj);
    Object* FindObject(std::type_index type) const;
    // a dozen entries: a list in registration order beats a map
    std::vector<std::pair<std::type_index, Ref<Object>>> entries_;
};

}  // namespace ash
