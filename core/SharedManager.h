#pragma once
/// How game code reaches a manager. Each of the twelve managers (Main, ResourceManager,
/// UI, Tutorial, ExpeditionTransportManager, MaxSDKHandler, AdsHandler, Logger,
/// SharedObjects, ClickablesContainersHandler, ExpeditionHandler, SoundMusic) derives from
/// SharedManager<X> and is reached with
///
///     X::shared(*this)     // from any component: the manager of that component's engine
///     X::shared(engine)    // from code that holds an Engine (script actions, tests)
///
/// which answers X* (none when that engine has no X, or it is gone). A behaviour that
/// derives from MainRefs has the same managers in its fields (`main`, `resourceManager`
/// …) once the start-up barrier has fired. Each manager registers itself with its own
/// engine's ManagerRegistry in its creation step and leaves it when destroyed, so two
/// engines in one process never see each other's managers. There is no process-wide
/// instance.

#include "platform/loop/Engine.h"
#include "platform/scene/Component.h"

namespace ash {

template <class T>
class SharedManager {
public:
    /// The engine's T, or none.
    static T* shared(const Engine& e) { return e.managers().template Find<T>(); }
    /// The T of the engine `c` belongs to, or none. `c` must be on an object.
    static T* shared(const Component& c) { return shared(c.engine()); }

protected:
    SharedManager() = default;
};

}  // namespace ash
