#pragma once
// A small walkable world for the survivor tests: a flat ground with a navigation
// surface, Main with its craft folder, lobby and survivor folder, the eleven other
// managers, craft items (the survivor item with its skills, the canister, plain items and
// tools), storages with their stock dispensers, producers and survivors with an agent,
// an animator playing the work clips and a capsule collider. Objects are made inside a
// batch (as a scene load does) and come to life at Finish().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "core/vocabulary/ILootContainer.h"
#include "craft/ItemImprovement.h"
#include "craft/StuffStorage.h"
#include "economy/CollectResourceTask.h"
#include "economy/CollectorSO.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/loop/Engine.h"
#include "tests/support/Builders.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/StorageResourceProducer.h"
#include "sound/SoundMusic.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"
#include "survivors/ISmallLootContainer.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"
#include "tests/support/GameWorld.h"

namespace ash::test {

/// An ordinary craft item with its own designer data.
class SurvItem : public ItemImprovement {
    ASH_COMPONENT(SurvItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData = std::make_shared<RequiredResourcesSO>();
    std::vector<ResourceType> improvedWith;  ///< ImproveLevelWithResource calls
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType t) override { improvedWith.push_back(t); }
};

/// A built item counted as one unit in the storage that keeps its type (a tool).
class SurvToolItem : public SurvItem, public IStorageItem {
    ASH_COMPONENT(SurvToolItem)
};

/// The survivor item: its designer data gives "levelCount" and "maxMovementSpeed", it
/// holds the survivors' skills.
class SurvHumanCraft : public SurvItem, public ICollectorCraftDataHolder {
    ASH_COMPONENT(SurvHumanCraft)
public:
    std::shared_ptr<CollectorCraftData> collectorCraftData = std::make_shared<CollectorCraftData>();
    std::shared_ptr<CollectorCraftData> GetCollectorCraftData() override { return collectorCraftData; }
};

/// A producer of the base behaviour.
class SurvProducer : public AbstractResourceProducer {
    ASH_COMPONENT(SurvProducer)
};

/// A loot container producer with an open point and sound entries.
class SurvLootProducer : public AbstractResourceProducer, public ILootContainer {
    ASH_COMPONENT(SurvLootProducer)
public:
    Ref<Transform> openPoint;
    std::vector<SoundType> sounds;
    void CreateOpenContainerTask() override {}
    void OnPlayerTapObject() override {}
    bool IsHacked() override { return true; }
    void SetHackedState(bool) override {}
    bool IsContainerEnable() override { return true; }
    void SetEnableState(bool, ILootContainer*) override {}
    std::vector<ProduceResource> GetLootItems() override { return {}; }
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override { return true; }
    void SetVisible(bool) override {}
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    CollectAnimationType GetOpenTypeAnim() override { return CollectAnimationType::Looting; }
    Timer* GetUnlockTimer() override { return nullptr; }
    Transform* GetOpenPoint() override { return openPoint.get(); }
    void SetCraftFillerUI(CraftFillerUI*) override {}
    bool IsNeedTap() override { return false; }
    bool IsInHackProcess() override { return false; }
    std::vector<SoundType> GetSoundTypes() override { return sounds; }
};

/// A small loot container: what it gives is spilled as loot, not put in the backpack.
class SurvSmallContainer : public SurvLootProducer, public ISmallLootContainer {
    ASH_COMPONENT(SurvSmallContainer)
};

/// Records the sounds asked for (put in place of the survivors' sound player).
class SoundLog : public Behaviour, public ISoundMusic {
    ASH_COMPONENT(SoundLog)
public:
    std::vector<SoundType> shots;
    std::vector<std::pair<SoundType, bool>> loops;
    void PlaySound(SoundType t) override { shots.push_back(t); }
    void PlayStopLoopSound(SoundType t, bool play, Object*) override { loops.emplace_back(t, play); }
    void SetSoundEnable(bool) override {}
    void SetMusicEnable(bool) override {}
    void TemporaryMuteSound(bool) override {}
    void TemporaryMuteMusic(bool) override {}
    void PlayLoopAudioSource(SoundType, AudioSource*) override {}
    int Count(SoundType t) const {
        int n = 0;
        for (SoundType s : shots) n += s == t;
        return n;
    }
};

struct SurvivorWorld {
    std::unique_ptr<Engine> engine;
    Main* main = nullptr;
    ResourceManager* scheduler = nullptr;
    GameObject* craftFolder = nullptr;
    GameObject* lobby = nullptr;
    GameObject* survivorsFolder = nullptr;
    SurvHumanCraft* human = nullptr;
    SurvItem* canister = nullptr;
    std::shared_ptr<CollectorSO> collectorSO = std::make_shared<CollectorSO>();
    std::shared_ptr<AnimatorController> controller = SurvivorController();
    std::vector<HumanCollector*> survivors;
    bool finished = false;

    explicit SurvivorWorld(uint64_t seed = 3, const Vector3& lobbyAt = {0, 0, -10}) {
        EngineSettings s;
        s.seed = seed;
        s.frameTime = 1.0 / 30.0;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        Scene& sc = engine->scene();
        sc.BeginBatch();
        GameObject* ground = sc.CreateObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {80, 1, 80};
        sc.CreateObject("NavSurface")->AddComponent<NavMeshSurface>();

        const GameContext context = AddGameContext(sc, lobbyAt);
        main = context.main;
        craftFolder = context.craftFolder;
        lobby = context.lobby;
        survivorsFolder = context.survivorsFolder;
        scheduler = AddManagers(sc).scheduler;

        human = Item<SurvHumanCraft>("Human", ResourceType::human, 1, {20, 0, 20});
        Tag(human->SOData.get(), "levelCount", "5");
        Tag(human->SOData.get(), "maxMovementSpeed", "2");
        canister = Item<SurvItem>("Canister", ResourceType::canister, 1, {22, 0, 20});
        canister->SOData->takeResourceCount = 5;
        Capacity(ResourceType::buildingMaterial, 5);
        Capacity(ResourceType::parts, 5);
        Capacity(ResourceType::food, 5);
        Capacity(ResourceType::fuel, 50);
    }

    static void Tag(RequiredResourcesSO* so, const char* name, const char* value) {
        test::Tag(so->additionalParamsList, name, value);
    }
    void Capacity(ResourceType type, float capacity) {
        CollectorPrefs p;
        p.resourceType = type;
        p.capacity = capacity;
        collectorSO->levelCollectingList.push_back(p);
    }

    GameObject* Object(const std::string& name, const Vector3& at, Transform* parent = nullptr) {
        GameObject* go = engine->scene().CreateObject(name, parent);
        go->transform()->SetPosition(at);
        return go;
    }

    /// A craft item of `type` under the craft folder.
    template <class T = SurvItem>
    T* Item(const std::string& name, ResourceType type, int level, const Vector3& at, float stopingDistance = 1.5f) {
        T* item = Object(name, at, craftFolder->transform())->template AddComponent<T>();
        item->SOData->name = name + "SO";
        item->SOData->craftItem = type;
        item->SOData->stopingDistance = stopingDistance;
        item->SOData->collectorsCount = 1;
        item->level = level;
        return item;
    }

    /// A built storage of `type` keeping `kept`, with its stock dispenser.
    StuffStorage* Storage(const std::string& name, ResourceType type, std::vector<ResourceType> kept, const Vector3& at,
                          float capacity = 100, int level = 1) {
        GameObject* go = Object(name, at, craftFolder->transform());
        auto* st = go->AddComponent<StuffStorage>();
        st->SOData = std::make_shared<StorageSO>();
        st->SOData->name = name + "SO";
        st->SOData->craftItem = type;
        st->SOData->capacity = capacity;
        st->SOData->stopingDistance = 1.5f;
        st->SOData->collectorsCount = 1;
        st->resourceTypeList = std::move(kept);
        st->level = level;
        auto* dispenser = go->AddComponent<StorageResourceProducer>();
        dispenser->SOData = std::make_shared<ResourceProducerSO>();
        dispenser->SOData->name = name + "ProducerSO";
        dispenser->SOData->priority = 1;
        for (ResourceType t : st->resourceTypeList) {
            ProduceResource out;
            out.produceResourceType = t;
            out.produceCount = 1;
            out.maxProduceCount = 1e6f;
            out.stopDistance = 1.5f;
            dispenser->SOData->itemsList.push_back(out);
        }
        dispenser->animationType = CollectAnimationType::PickUp;
        dispenser->isEnable = level > 0;
        return st;
    }

    /// A producer of `type` holding `max` units, giving `portion` per take every `time` s.
    template <class P = SurvProducer>
    P* Producer(const std::string& name, const Vector3& at, ResourceType type, float max, float priority = 1,
                CollectAnimationType anim = CollectAnimationType::Chop, float portion = 1, float time = 0.5f,
                float stopDistance = 1.0f, int layer = 0) {
        GameObject* go = Object(name, at);
        go->SetLayer(layer);
        P* p = go->template AddComponent<P>();
        p->SOData = std::make_shared<ResourceProducerSO>();
        p->SOData->name = name + "SO";
        p->SOData->priority = priority;
        ProduceResource out;
        out.produceResourceType = type;
        out.produceCount = portion;
        out.maxProduceCount = max;
        out.produceTime = time;
        out.stopDistance = stopDistance;
        p->SOData->itemsList.push_back(out);
        p->animationType = anim;
        p->isEnable = true;
        return p;
    }

    /// A working survivor with an agent, an animator, a capsule, a backpack and tools.
    HumanCollector* Survivor(const std::string& name, const Vector3& at) {
        GameObject* go = Object(name, at, survivorsFolder->transform());
        go->AddComponent<NavMeshAgent>();
        go->AddComponent<CapsuleCollider>();
        go->AddComponent<Animator>()->controller = controller;
        auto* h = go->AddComponent<HumanCollector>();
        h->SOData = collectorSO;
        h->isEnable = true;
        h->isNeedSave = true;
        GameObject* bag = Object("Backpack", at, go->transform());
        for (const char* model : {"BuildingMaterial_1", "BuildingMaterial_2", "BuildingMaterial_3", "Food_1", "Food_2",
                                  "Fuel_1"})
            Object(model, at, bag->transform());
        h->backpack = bag->transform();
        GameObject* tools = Object("Tools", at, go->transform());
        for (const char* t : {"none", "axe", "pickaxe", "crowbar", "unacceptable"}) Object(t, at, tools->transform());
        h->toolsFolder = tools->transform();
        h->woodChopPS = Object("WoodChips", at, go->transform())->AddComponent<ParticleSystem>();
        h->stoneHitPS = Object("StoneChips", at, go->transform())->AddComponent<ParticleSystem>();
        survivors.push_back(h);
        return h;
    }

    /// Ends the batch: creation steps run, the barrier fires; then one frame (first frames).
    void Finish() {
        engine->scene().EndBatch();
        finished = true;
        engine->Step();
    }

    template <class F>
    double RunUntil(F done, double seconds) {
        const double start = engine->time();
        while (engine->time() - start < seconds) {
            engine->Step();
            if (done()) break;
        }
        return engine->time() - start;
    }
    void Run(double seconds) { engine->RunFor(seconds); }

    bool Logged(const std::string& part) const {
        for (const auto& l : engine->log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    int LogCount(const std::string& part) const {
        int n = 0;
        for (const auto& l : engine->log().lines()) n += l.text.find(part) != std::string::npos;
        return n;
    }

    /// Orders the item's next level as the main screen does.
    std::shared_ptr<CollectResourceTask> Order(ItemImprovement* item) {
        auto task = BuildCraftTask(item);
        scheduler->AddNewResourceTask(task, nullptr);
        return task;
    }
};

inline float FlatDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace ash::test
