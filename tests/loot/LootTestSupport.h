#pragma once
// A small world for the loot tests: Main with its craft folder, lobby and survivor folder,
// the eleven other managers (so that the start-up barrier fires and every producer has its
// references), producer designer data built in code, prop folders, and helpers to run the
// engine. Objects are made inside a batch (as a scene load does) and come to life at
// Finish().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/ItemImprovement.h"
#include "craft/StuffStorage.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/loop/Engine.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"
#include "tests/support/Builders.h"
#include "tests/support/GameWorld.h"

namespace ash::test {

/// An ordinary craft item with its own designer data.
class LootItem : public ItemImprovement {
    ASH_COMPONENT(LootItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData = std::make_shared<RequiredResourcesSO>();
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}
};

inline ProduceResource Output(ResourceType type, float produceCount, float maxProduceCount, float produceTime = 0.5f,
                              float stopDistance = 1.0f) {
    ProduceResource p;
    p.produceResourceType = type;
    p.produceCount = produceCount;
    p.maxProduceCount = maxProduceCount;
    p.produceTime = produceTime;
    p.stopDistance = stopDistance;
    return p;
}

inline std::shared_ptr<ResourceProducerSO> ProducerSO(const std::string& name, std::vector<ProduceResource> items,
                                                      float recoveryTime = 0.0f, float priority = 1.0f) {
    auto so = std::make_shared<ResourceProducerSO>();
    so->name = name;
    so->itemsList = std::move(items);
    so->recoveryTime = recoveryTime;
    so->priority = priority;
    return so;
}

template <class SO>
void Tag(SO& so, const char* name, const char* value) {
    Tag(so.additionalParamsList, name, value);
}

struct LootWorld {
    std::unique_ptr<Engine> engine;
    Main* main = nullptr;
    ResourceManager* scheduler = nullptr;
    SharedObjects* shared = nullptr;
    ClickablesContainersHandler* handler = nullptr;
    GameObject* craftFolder = nullptr;
    GameObject* world = nullptr;

    explicit LootWorld(uint64_t seed = 7, double frameTime = 0.02) {
        EngineSettings s;
        s.seed = seed;
        s.frameTime = frameTime;
        s.fixedStep = 0.02;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        Scene& sc = engine->scene();
        sc.BeginBatch();
        main = sc.CreateObject("Main")->AddComponent<Main>();
        craftFolder = sc.CreateObject("Craft");
        main->craftFolder = craftFolder->transform();
        const Managers m = AddManagers(sc);
        scheduler = m.scheduler;
        shared = m.sharedObjects;
        handler = m.handler;
        world = sc.CreateObject("World");
    }

    Scene& scene() { return engine->scene(); }

    GameObject* Object(const std::string& name, const Vector3& at = {}, GameObject* parent = nullptr) {
        GameObject* go = scene().CreateObject(name, parent ? parent->transform() : world->transform());
        go->transform()->SetPosition(at);
        return go;
    }
    /// A folder of `n` shown props named "Prop 0" … under `parent`.
    GameObject* Props(const std::string& name, GameObject* parent, int n) {
        GameObject* folder = scene().CreateObject(name, parent->transform());
        for (int i = 0; i < n; ++i) scene().CreateObject("Prop " + std::to_string(i), folder->transform());
        return folder;
    }
    /// A producer component of class P on a new object under World.
    template <class P>
    P* Producer(const std::string& name, std::shared_ptr<ResourceProducerSO> so, bool enabled = true,
                const Vector3& at = {}, GameObject* parent = nullptr) {
        P* p = Object(name, at, parent)->template AddComponent<P>();
        p->SOData = std::move(so);
        p->isEnable = enabled;
        p->id = name;
        return p;
    }
    /// A built storage of `type` keeping `kept`.
    StuffStorage* Storage(const std::string& name, ResourceType type, std::vector<ResourceType> kept, float capacity = 100) {
        GameObject* go = scene().CreateObject(name, craftFolder->transform());
        auto* st = go->AddComponent<StuffStorage>();
        st->SOData = std::make_shared<StorageSO>();
        st->SOData->name = name + "SO";
        st->SOData->craftItem = type;
        st->SOData->capacity = capacity;
        st->resourceTypeList = std::move(kept);
        st->level = 1;
        return st;
    }

    /// Ends the batch (creation steps, the barrier), then one frame (first frames).
    void Finish() {
        scene().EndBatch();
        engine->Step();
    }
    void Run(double seconds) { engine->RunFor(seconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double start = engine->time();
        while (engine->time() - start < seconds) {
            if (done()) return true;
            engine->Step();
        }
        return done();
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : engine->log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    /// The (type, producer) pairs the scheduler holds for `p`.
    template <class P>
    std::vector<ResourceType> OfferedBy(const P* p) const {
        std::vector<ResourceType> out;
        for (const auto& [type, ref] : scheduler->activeResourceProducersList)
            if (ref.get() == p) out.push_back(type);
        return out;
    }
};

}  // namespace ash::test
