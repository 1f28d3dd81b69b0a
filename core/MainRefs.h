#pragma once
/// The base of every scene behaviour that needs the managers: one reference per manager,
/// filled from the managers of the behaviour's own engine. The start-up barrier (Main)
/// calls SetRefsInit on every MainRefs of the scene once all twelve managers exist, then
/// OnInitializeFinished.
///
/// Reaching a manager (see core/SharedManager.h): inside a MainRefs after the barrier use
/// the fields (`main`, `resourceManager` …); anywhere else `X::shared(*this)` from a
/// component or `X::shared(engine)` from code holding the Engine, e.g.
///     Main* m = main ? main.get() : Main::shared(*this);
///     ResourceManager* rm = ResourceManager::shared(e);
/// Managers are per engine: there is no process-wide instance and no Engine::Current().

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace ash {

class Main;
class ResourceManager;
class UI;
class Tutorial;
class AbstractTransportManager;
class MaxSDKHandler;
class AdsHandler;
class Logger;
class SharedObjects;
class ClickablesContainersHandler;
class ExpeditionHandler;
class ISoundMusic;
class ITutorial;

class MainRefs : public Behaviour {
public:
    /// How many manager references there are (the barrier fires at this many registrations).
    static constexpr int kManagerCount = 12;

    Ref<Main> main;
    Ref<ResourceManager> resourceManager;
    Ref<UI> ui;
    Ref<Tutorial> tutorial;
    Ref<AbstractTransportManager> expeditionTransportManager;
    Ref<MaxSDKHandler> maxSDKHandler;
    Ref<AdsHandler> adsHandler;
    Ref<Logger> logger;
    Ref<SharedObjects> sharedObjects;
    Ref<ClickablesContainersHandler> clickablesContainersHandler;
    Ref<ExpeditionHandler> expeditionHandler;
    Ref<ISoundMusic> soundMusic;

    /// First-frame set-up: SetRefs. Overrides must call MainRefs::Start().
    void Start() override;
    /// Called by the barrier: SetRefs.
    virtual void SetRefsInit();
    /// Called by the barrier after every object has its references; nothing here.
    virtual void OnInitializeFinished() {}

    /// Fills the fields from this behaviour's engine's managers; may run any number of times.
    void SetRefs();
    /// The tutorial runner as the rest of the game asks it (the reference once taken,
    /// else the scene's runner), or none.
    ITutorial* TutorialRunner() const;
};

}  // namespace ash
