#pragma once
/// The base of every scene behaviour that needs the managers: one reference per manager,
/// filled from each manager's static `shared`. The start-up barrier (Main) calls
/// SetRefsInit on every MainRefs of the scene once all twelve managers exist, then
/// OnInitializeFinished.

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

    /// Copies the twelve statics into the fields; may run any number of times.
    void SetRefs();
    /// The tutorial runner as the rest of the game asks it (the reference once taken,
    /// else the scene's runner), or none.
    ITutorial* TutorialRunner() const;
};

}  // namespace ash
