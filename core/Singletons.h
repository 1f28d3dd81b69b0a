#pragma once
/// Generic singleton bases. The game's own managers are per engine (SharedManager.h);
/// no game flow relies on these.

#include <memory>
#include <string>

#include "platform/loop/Engine.h"

namespace ash {

/// A scene behaviour that stores itself as `instance` in its creation step.
template <class T>
class SingletonMono : public Behaviour {
public:
    static inline Ref<T> instance;
    /// The stored behaviour, or none.
    static T* GetInstance() { return instance.get(); }
    void Awake() override { instance = Ref<T>(static_cast<T*>(this)); }
};

/// A scene behaviour made on demand: GetInstance creates a scene object named after the
/// type and adds the behaviour when there is none. (Level changes load a fresh engine
/// scene here, so the object is not carried across.)
template <class T>
class SingletonAutoMono : public Behaviour {
public:
    static inline Ref<T> instance;
    static T* GetInstance() {
        if (!instance) {
            Engine* e = Engine::Current();
            if (!e) return nullptr;
            GameObject* go = e->scene().CreateObject(T::kTypeName);
            instance = Ref<T>(go->AddComponent<T>());
        }
        return instance.get();
    }
};

/// A plain object made on demand with its default constructor.
template <class T>
class BaseManager {
public:
    static T* GetInstance() {
        if (!instance_) instance_ = std::make_unique<T>();
        return instance_.get();
    }

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace ash
