/*
 * Gives a test one object that owns an engine and a scene still open for additions: the
 * constructor begins the batch, the test adds items, storages, containers and survivors, and
 * Finish() must close it before any frame, tap or query. Control between a container and
 * ClickablesContainersHandler goes back and forth: the container passes the tap on, later hands
 * over an arrival callback, and that callback returns to the handler to start the work. Progress
 * then runs on the container's own timer, and what it notes down along the way stays readable for
 * the test. Sounds are caught by a log that has to be put into every MainRefs object in place of
 * the real player.
 */
#pragma once
// A small town for the tap tests: a flat walkable ground, Main with its craft folder and
// lobby, the eleven other managers, a camera looking at the "World" object that holds the
// containers, the container panel template (a BigLootContainerUI with its texts, images
// and buttons), the progress and resource panel templates, craft items, storages and
// survivors. Objects are made inside a batch (as a scene load does) and come to life at
// Finish().
//
// The containers here are a test container that follows the shared opening steps the way
// every loot container does: a tap goes to the handler's producer or requirement tap, Open
// asks the handler for the opening task and the blinking, the arrival starts the work,
// the unlock timer advances each physics step and its end opens the container.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/ISoundMusic.h"
#include "craft/ItemImprovement.h"
#include "craft/StuffStorage.h"
#include "economy/CollectorSO.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "tests/support/Builders.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/outline/Outlinable.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"
#include "tutorial/Tutorial.h"
#include "ui/BigLootContainerUI.h"
#include "ui/TapPanel.h"
#include "ui/UI.h"
#include "tests/support/GameWorld.h"

namespace ash::test {

/// An ordinary craft item (a tool when `storageItem`).
class TapItem : public ItemImprovement {
    ASH_COMPONENT(TapItem)
public:
    // Made anew for each item, so the name, type and distances Item() writes for one item never
    // show up in another.
    std::shared_ptr<RequiredResourcesSO> SOData = std::make_shared<RequiredResourcesSO>();
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    // A fixed no, and the resource call below does nothing, so neither can raise the level; a test
    // sets the level field itself.
    bool CanIImproveLevel(Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}
};

/// The survivor item: "levelCount" in its data, the survivors' skills.
class TapHumanCraft : public TapItem, public ICollectorCraftDataHolder {
    ASH_COMPONENT(TapHumanCraft)
public:
    // Made up front so the getter returns a usable object even when a test sets no skills.
    std::shared_ptr<CollectorCraftData> collectorCraftData = std::make_shared<CollectorCraftData>();
    std::shared_ptr<CollectorCraftData> GetCollectorCraftData() override { return collectorCraftData; }
};

/// Records the sounds asked for.
class TapSoundLog : public Behaviour, public ISoundMusic {
    ASH_COMPONENT(TapSoundLog)
public:
    // One entry per PlaySound() call, in call order and with repeats kept; SoundCount() depends on
    // the repeats.
    std::vector<SoundType> shots;
    // The flag is true for a start and false for a stop, so one loop played and ended leaves two
    // entries. The object that asked is not kept.
    std::vector<std::pair<SoundType, bool>> loops;
    void PlaySound(SoundType t) override { shots.push_back(t); }
    void PlayStopLoopSound(SoundType t, bool play, Object*) override { loops.emplace_back(t, play); }
    // Enabling and muting do nothing here, so a sound asked for while muted is still recorded.
    void SetSoundEnable(bool) override {}
    void SetMusicEnable(bool) override {}
    void TemporaryMuteSound(bool) override {}
    void TemporaryMuteMusic(bool) override {}
    // Not recorded: a loop asked for through an AudioSource appears in neither list.
    void PlayLoopAudioSource(SoundType, AudioSource*) override {}
};

/// A container following the shared opening steps (see the file comment). Its data asset
/// is a ResourceProducerSO (a producer tap) or a RequiredResourcesSO (a requirement tap).
class TestContainer : public AbstractResourceProducer, public ILootContainer {
    ASH_COMPONENT(TestContainer)
public:
    std::shared_ptr<RequiredResourcesSO> requiredSO;  ///< set for a house-like container
    Ref<Transform> openPoint;
    std::vector<SoundType> soundTypes;
    bool isNeedTap = true;
    bool isHacked = false;
    bool isInHackProcess = false;
    CollectAnimationType openTypeAnim = CollectAnimationType::CrowbarWorking;
    // The mode and the caller belong together: FixedUpdate() is what advances this timer, so
    // moving the TimerUpdate() call to a frame update would no longer match the counting mode.
    Timer unlockTimer{TimerMode::counterFixedUpdate, false};
    // One entry per arrival callback, so a survivor reported twice is listed twice.
    std::vector<Ref<AbstractResourceCollector>> arrivals;
    // Minus one in this field and the next means "not opened yet"; Opened() replaces both, with
    // the engine time and the physics step count.
    double openedAt = -1;
    long long openedStep = -1;

    void Start() override {
        AbstractResourceProducer::Start();
        // A bare `this` is enough because the timer is a member and cannot outlive the container.
        // The arrival callback further down is handed to another object and needs a Ref instead.
        unlockTimer.OnTimerReached = [this] { Opened(); };
    }
    void FixedUpdate() override { unlockTimer.TimerUpdate(); }

    void Opened() {
        // Both flags change before the handler is told, so whatever it asks during
        // OnContainerOpened() already finds the container hacked and no longer in process. Without
        // a handler the opening is still recorded.
        isHacked = true;
        isInHackProcess = false;
        openedAt = engine().time();
        openedStep = engine().physicsStepCount();
        if (auto* h = ClickablesContainersHandler::shared(*this)) h->OnContainerOpened(this);
    }

    void CreateOpenContainerTask() override {
        // Set as soon as the opening is ordered, well before a survivor arrives or the timer
        // starts. A handler must exist by this point, since the pointer is used directly.
        isInHackProcess = true;
        auto* h = ClickablesContainersHandler::shared(*this);
        // The handler may run the callback much later. Going through a Ref makes a late arrival do
        // nothing when the container is gone by then.
        Ref<TestContainer> self(this);
        h->CreateOpenContainerTask(this, [self](AbstractResourceCollector* c) {
            if (TestContainer* me = self.get()) me->Arrived(c);
        });
        h->CreateHackIcon(this);
    }
    void Arrived(AbstractResourceCollector* c) {
        // Noted before the handler is called, so the arrival is listed whatever
        // StartOpenContainer() then decides.
        arrivals.emplace_back(c);
        ClickablesContainersHandler::shared(*this)->StartOpenContainer(this, c);
    }
    void OnPlayerTapObject() override {
        auto* h = ClickablesContainersHandler::shared(*this);
        // requiredSO has to be the deciding field, because House() builds on Container() and its
        // containers carry a producer asset as well. Testing SOData instead would send every house
        // down the producer route.
        if (requiredSO)
            h->OnPlayerTapObjectRequaredSO(this);
        else
            h->OnPlayerTapObjectProducerSO(this);
    }
    bool IsHacked() override { return isHacked; }
    void SetHackedState(bool s) override { isHacked = s; }
    bool IsContainerEnable() override { return isEnable; }
    void SetEnableState(bool s, ILootContainer*) override { isEnable = s; }
    // Reads the producer asset even on a house-like container, so one from House() still yields
    // the 5 buildingMaterial set in Container(). With no producer asset the list is empty.
    std::vector<ProduceResource> GetLootItems() override { return SOData ? SOData->itemsList : std::vector<ProduceResource>{}; }
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override { return gameObject()->activeSelf(); }
    void SetVisible(bool b) override {
        // Works one way only: false deactivates the object, while true changes nothing and does
        // not bring a hidden container back.
        if (!b) gameObject()->SetActive(false);
    }
    std::shared_ptr<IScriptableObjectData> GetSOData() override {
        // The requirement asset wins when both are set, in step with the choice made in
        // OnPlayerTapObject(). With neither set the result is null.
        if (requiredSO) return requiredSO;
        return SOData;
    }
    CollectAnimationType GetOpenTypeAnim() override { return openTypeAnim; }
    // Hands out the member itself, so a caller that sets or starts it acts on the very timer
    // FixedUpdate() advances.
    Timer* GetUnlockTimer() override { return &unlockTimer; }
    Transform* GetOpenPoint() override { return openPoint.get(); }
    void SetCraftFillerUI(CraftFillerUI*) override {}
    bool IsNeedTap() override { return isNeedTap; }
    bool IsInHackProcess() override { return isInHackProcess; }
    std::vector<SoundType> GetSoundTypes() override { return soundTypes; }
};

// The engine is the one thing owned here. The raw pointers lead to objects in its scene, so they
// must not be used after the engine is gone, and they are not cleared when a single object is
// destroyed.
struct TapWorld {
    std::unique_ptr<Engine> engine;
    Main* main = nullptr;
    ResourceManager* scheduler = nullptr;
    ClickablesContainersHandler* handler = nullptr;
    SharedObjects* shared = nullptr;
    GameObject* craftFolder = nullptr;
    GameObject* world = nullptr;
    GameObject* panelTemplate = nullptr;
    GameObject* fillerTemplate = nullptr;
    GameObject* resourcePanelTemplate = nullptr;
    Camera* camera = nullptr;
    TapPanel* tapPanel = nullptr;
    TapSoundLog* sound = nullptr;
    TapHumanCraft* human = nullptr;
    std::shared_ptr<CollectorSO> collectorSO = std::make_shared<CollectorSO>();
    std::vector<HumanCollector*> survivors;
    // Differs on purpose-relevant channels from the panel's unableToOpenColor of {1, 0, 0, 1}, so
    // a check on a colour can tell which of the two was applied.
    const Color unavailable{0.9f, 0.1f, 0.1f, 1.0f};

    explicit TapWorld(uint64_t seed = 5) {
        RegisterAll();
        EngineSettings s;
        s.seed = seed;
        // Thirty frames make one second of game time, so Frames(3) covers 0.1 s.
        s.frameTime = 1.0 / 30.0;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        Scene& sc = engine->scene();
        sc.BeginBatch();
        GameObject* ground = sc.CreateObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height used for
        // objects throughout. With a size of 60 it reaches from -30 to 30 in x and z; objects
        // placed beyond that have no ground.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
        sc.CreateObject("NavSurface")->AddComponent<NavMeshSurface>();

        main = sc.CreateObject("Main")->AddComponent<Main>();
        craftFolder = sc.CreateObject("Craft");
        main->craftFolder = craftFolder->transform();
        GameObject* lobby = Object("Lobby", {0, 0, -12});
        main->lobbyPoint = lobby->transform();
        main->collectorsFolder = Object("Survivors", {0, 0, 0})->transform();

        const Managers m = AddManagers(sc);
        scheduler = m.scheduler;
        shared = m.sharedObjects;
        GiveIcons(*shared);
        handler = m.handler;
        handler->unavalableColor = unavailable;
        sound = sc.CreateObject("Sounds", m.sound->transform()->parent())->AddComponent<TapSoundLog>();
        tapPanel = sc.CreateObject("TapPanel")->AddComponent<TapPanel>();

        GameObject* camGo = Object("Main Camera", {0, 12, -14});
        camGo->SetTag("MainCamera");
        // Has to follow the positioning, since the direction is worked out from where the camera
        // stands. From (0, 12, -14) to the origin it looks down by atan(12/14), about 41 degrees.
        camGo->transform()->LookAt({0, 0, 0});
        camera = camGo->AddComponent<Camera>();
        main->mainCamera = camera;

        world = sc.CreateObject("World");
        // Must come after `shared` is assigned, because the templates are stored in its prefab
        // fields.
        BuildPanelTemplates();

        human = Item<TapHumanCraft>("Human", ResourceType::human, 1, {20, 0, 20});
        Tag(human->SOData->additionalParamsList, "levelCount", "5");
        Tag(human->SOData->additionalParamsList, "maxMovementSpeed", "2");
        // Survivor() gives this one asset to every survivor, so a change to it affects them all.
        // The capacity of 5 equals the 5 pieces a Container() produces.
        for (ResourceType t : {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food}) {
            CollectorPrefs p;
            p.resourceType = t;
            p.capacity = 5;
            collectorSO->levelCollectingList.push_back(p);
        }
    }

    void BuildPanelTemplates() {
        Scene& sc = engine->scene();
        panelTemplate = sc.CreateTemplateObject("BigLootContainerPanel");
        auto part = [&](const char* name) { return sc.CreateTemplateObject(name, panelTemplate->transform()); };
        auto* ui = panelTemplate->AddComponent<BigLootContainerUI>();
        ui->openButton = part("OpenBtn")->AddComponent<Button>();
        ui->viewBtn = part("ViewBtn")->AddComponent<Button>();
        Button* close = part("CloseBtn")->AddComponent<Button>();
        // The close button is wired by target and method name. The name is plain text, so the
        // compiler will not notice if OnClickCloseBtn is renamed.
        close->target = panelTemplate;
        close->method = "OnClickCloseBtn";
        ui->text = part("Text")->AddComponent<Text>();
        ui->needLevelText = part("NeedLevelText")->AddComponent<Text>();
        ui->titleText = part("Title")->AddComponent<Text>();
        ui->needLevelCircle = part("NeedLevelCircle");
        ui->noToolsNeeded = part("NoToolsNeeded");
        ui->needCraftItemCircleImg = part("CircleImg")->AddComponent<Image>();
        ui->needCraftItemIcon = part("Icon")->AddComponent<Image>();
        ui->unableToOpenColor = {1, 0, 0, 1};
        sc.AddTemplate("BigLootContainerPanel", panelTemplate);
        shared->uiPanelPrefab = panelTemplate;

        fillerTemplate = sc.CreateTemplateObject("FillerPanel");
        sc.AddTemplate("FillerPanel", fillerTemplate);
        shared->fillerPanelPrefab = fillerTemplate;
        resourcePanelTemplate = sc.CreateTemplateObject("ResourcePanel");
        sc.AddTemplate("ResourcePanel", resourcePanelTemplate);
        shared->resourcePanelPrefab = resourcePanelTemplate;
    }

    GameObject* Object(const std::string& name, const Vector3& at, Transform* parent = nullptr) {
        GameObject* go = engine->scene().CreateObject(name, parent);
        // `at` is a world position even under a parent: Container() passes its own position plus
        // an offset for the open point, not the offset alone.
        go->transform()->SetPosition(at);
        return go;
    }

    template <class T = TapItem>
    T* Item(const std::string& name, ResourceType type, int level, const Vector3& at) {
        T* item = Object(name, at, craftFolder->transform())->template AddComponent<T>();
        // Filling in the fields after AddComponent() works because the batch is still open and the
        // component comes to life only at Finish(). After Finish() that delay no longer holds.
        item->SOData->name = name + "SO";
        item->SOData->craftItem = type;
        item->SOData->stopingDistance = 1.5f;
        item->SOData->collectorsCount = 1;
        item->level = level;
        return item;
    }

    /// A built storage keeping `kept`.
    StuffStorage* Storage(const std::string& name, ResourceType type, std::vector<ResourceType> kept,
                          const Vector3& at = {15, 0, 15}) {
        // Two storages made with the default position stand on the same spot, so pass `at` for a
        // second one.
        auto* st = Object(name, at, craftFolder->transform())->AddComponent<StuffStorage>();
        st->SOData = std::make_shared<StorageSO>();
        st->SOData->name = name + "SO";
        st->SOData->craftItem = type;
        st->SOData->capacity = 100;
        st->SOData->stopingDistance = 1.5f;
        st->SOData->collectorsCount = 1;
        st->resourceTypeList = std::move(kept);
        st->level = 1;
        return st;
    }

    /// A closed container under "World" with a box collider, an outline and an open point
    /// 1.5 m in front. `need` is its tool condition (none: no condition).
    TestContainer* Container(const std::string& name, const Vector3& at, NeedResource need = {}, int layer = 0) {
        GameObject* go = Object(name, at, world->transform());
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
        go->AddComponent<Outlinable>();
        auto* c = go->AddComponent<TestContainer>();
        c->SOData = std::make_shared<ResourceProducerSO>();
        c->SOData->name = name + "SO";
        c->SOData->priority = 1;
        ProduceResource out;
        out.produceResourceType = ResourceType::buildingMaterial;
        out.produceCount = 5;
        out.maxProduceCount = 5;
        out.produceTime = 1;
        out.stopDistance = 1;
        // Without a condition the pointer stays null instead of leading to an empty NeedResource.
        // A real condition is copied, so each container has its own.
        if (need.collectablesItemCount.resourceType != ResourceType::none)
            out.needResource = std::make_shared<NeedResource>(need);
        c->SOData->itemsList.push_back(out);
        Tag(c->SOData->additionalParamsList, "OpenTime", "2");
        Tag(c->SOData->additionalParamsList, "HackCollectorsCount", "1");
        // The box reaches 0.75 m from its centre, so a point 1.5 m along -z stands 0.75 m clear of
        // its face. For a container at (3, 0, 0) that is (3, 0, -1.5).
        c->openPoint = Object("OpenPoint", at + Vector3{0, 0, -1.5f}, go->transform())->transform();
        c->soundTypes = {SoundType::openingHeap, SoundType::openHeapFinished, SoundType::containerLooting};
        // IsContainerEnable() answers with this flag, so it says no until SetEnableState(true) is
        // called.
        c->isEnable = false;
        return c;
    }

    /// A house-like container whose data asset is a RequiredResourcesSO.
    TestContainer* House(const std::string& name, const Vector3& at, std::vector<NeedResource> items,
                         std::vector<NeedOtherResource> levels = {}) {
        TestContainer* c = Container(name, at);
        c->requiredSO = std::make_shared<RequiredResourcesSO>();
        c->requiredSO->name = name + "SO";
        c->requiredSO->itemsList = std::move(items);
        c->requiredSO->needOtherResourceList = std::move(levels);
        // Needed again here, because GetSOData() now returns this asset and the OpenTime written
        // by Container() sits on the producer asset. HackCollectorsCount is left on the producer
        // asset only.
        Tag(c->requiredSO->additionalParamsList, "OpenTime", "2");
        return c;
    }

    HumanCollector* Survivor(const std::string& name, const Vector3& at) {
        GameObject* go = Object(name, at, main->collectorsFolder.get());
        go->AddComponent<NavMeshAgent>();
        go->AddComponent<CapsuleCollider>();
        go->AddComponent<Animator>();
        auto* h = go->AddComponent<HumanCollector>();
        h->SOData = collectorSO;
        h->isEnable = true;
        // Kept in creation order, so survivors[0] is the first one made.
        survivors.push_back(h);
        return h;
    }

    /// Ends the batch (creation steps, the barrier), puts the sound log in place of the
    /// sound player and runs one frame (first frames).
    void Finish() {
        engine->scene().EndBatch();
        // References are set first and the log put in afterwards, as setting them later could
        // bring the real sound player back. The second UseSoundLog() covers references set during
        // the first frame.
        for (MainRefs* r : engine->scene().FindObjectsOfType<MainRefs>(true)) r->SetRefs();
        UseSoundLog();
        engine->Step();
        UseSoundLog();
    }
    void UseSoundLog() {
        // Only objects present at the time of the call are switched; a MainRefs object made later
        // keeps the reference it got until this runs again.
        for (MainRefs* r : engine->scene().FindObjectsOfType<MainRefs>(true)) r->soundMusic = Ref<ISoundMusic>(sound);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    template <class F>
    bool RunUntil(F done, double seconds) {
        // The limit is game time, not wall time. The condition is checked after each step, so one
        // that already holds still costs a frame, while a limit of 0 runs no frame and just checks
        // once.
        const double start = engine->time();
        while (engine->time() - start < seconds) {
            engine->Step();
            if (done()) return true;
        }
        return done();
    }

    /// Runs a script action now; its error text (empty = done).
    std::string Act(const nlohmann::json& action) { return ActionRegistry::Global().Run(action, *engine); }
    /// The player's tap on an object: the `tap` action, then the two frames it takes.
    std::string TapOn(const GameObject* go) {
        // Three frames run even when the action returns an error, so the world moves on either
        // way; check the returned text.
        std::string err = Act({{"action", "tap"}, {"object", go->Path()}});
        Frames(3);
        return err;
    }

    BigLootContainerUI* Panel() const {
        // Null both when the handler holds no panel and when the panel lacks the component, so
        // test the result before using it.
        GameObject* p = handler->lootContainerPanel.get();
        return p ? p->GetComponent<BigLootContainerUI>() : nullptr;
    }
    int PanelCount() const {
        // Copies carry the template's name plus "(Clone)", so the exact comparison leaves the
        // template out. The alive check skips destroyed objects still in the list.
        int n = 0;
        for (const auto& o : engine->scene().objects())
            if (o->IsAlive() && o->name() == "BigLootContainerPanel(Clone)") ++n;
        return n;
    }
    int ObjectCount(const std::string& name) const {
        // The whole name must match, so a copy of a template is found only with its "(Clone)"
        // ending.
        int n = 0;
        for (const auto& o : engine->scene().objects())
            if (o->IsAlive() && o->name() == name) ++n;
        return n;
    }
    int SoundCount(SoundType t) const {
        int n = 0;
        // The comparison adds 1 or 0. Looped sounds are kept in another list and do not count
        // here.
        for (SoundType s : sound->shots) n += s == t;
        return n;
    }
    bool Logged(const std::string& part) const {
        // Looks through all the lines the log holds, so a message from an earlier tap matches too.
        // Case matters, and an empty text matches any line.
        for (const auto& l : engine->log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

inline Outlinable* OutlineOf(TestContainer* c) { return c->GetComponent<Outlinable>(); }

}  // namespace ash::test
