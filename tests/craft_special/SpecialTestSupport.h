#pragma once
// Small scenes for the special craft items: an engine stepping one physics step per frame,
// a Main with its craft folder and lobby, designer data made in code, a survivor stand-in
// for spawning, and a geometry helper double that records the navigation refreshes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Main.h"
#include "core/SharedObjects.h"
#include "craft/Bedroom.h"
#include "craft/Farm.h"
#include "craft/ItemImprovement.h"
#include "craft/KPP.h"
#include "craft/StuffStorage.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "platform/loop/Engine.h"
#include "producers/KPPResourceProducer.h"
#include "producers/RecoverableResourceProducer.h"
#include "tests/support/BatchScene.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Builders.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash::test {

inline std::shared_ptr<RequiredResourcesSO> ItemSO(ResourceType craft, std::vector<NeedResource> needs = {},
                                                   float coef = 1.0f) {
    auto so = std::make_shared<RequiredResourcesSO>();
    so->name = std::string(ToString(craft)) + "SO";
    so->craftItem = craft;
    so->itemsList = std::move(needs);
    so->craftParams.coef = coef;
    return so;
}

inline ProduceResource Output(ResourceType type, float portion, float max, float time) {
    ProduceResource p;
    p.produceResourceType = type;
    p.produceCount = portion;
    p.maxProduceCount = max;
    p.produceTime = time;
    p.stopDistance = 1.0f;
    return p;
}

inline std::shared_ptr<ResourceProducerSO> ProducerSO(const std::string& name, std::vector<ProduceResource> outputs,
                                                      float recoveryTime = 30.0f) {
    auto so = std::make_shared<ResourceProducerSO>();
    so->name = name;
    so->itemsList = std::move(outputs);
    so->recoveryTime = recoveryTime;
    so->priority = 1;
    return so;
}

/// Stands in for the geometry helper of the navigation mesh updater: records each refresh
/// and the level of the item on the same object at that moment.
class FakeGeometryHelper : public GeometryHelperForNavMeshUpdater {
    ASH_COMPONENT(FakeGeometryHelper)
public:
    std::vector<bool> calls;
    std::vector<int> levelsAtCall;
    void UpdateGeometry(bool collectNewColliders) override;
};

/// A survivor without a body: enough for the game context to spawn and count it.
class FakeSurvivor : public AbstractResourceCollector {
    ASH_COMPONENT(FakeSurvivor)
public:
    void LetsCollectIt() override {}
    bool IsCollectorHaveTarget(Transform*) override { return false; }
    Vector3 GetCollectorCirclePoint() override { return Vector3::zero(); }
};

/// An engine with one physics step per frame (0.02 s) and a Main whose craft folder is
/// "Craft", lobby "Lobby" and survivor folder "Survivors". Tests create their objects
/// between Begin() and End(), as a scene load does.
class SpecialScene : public BatchScene {
protected:
    SpecialScene() : BatchScene(11) {}
    Main* mainCtx = nullptr;
    GameObject* craftFolder = nullptr;
    GameObject* lobby = nullptr;
    GameObject* survivors = nullptr;
    Managers managers;

    void Begin() {
        scene().BeginBatch();
        GameObject* m = scene().CreateObject("Main");
        craftFolder = scene().CreateObject("Craft");
        lobby = scene().CreateObject("Lobby");
        lobby->transform()->SetPosition({0, 0, -6});
        survivors = scene().CreateObject("Survivors");
        mainCtx = m->AddComponent<Main>();
        mainCtx->craftFolder = Ref<Transform>(craftFolder->transform());
        mainCtx->lobbyPoint = Ref<Transform>(lobby->transform());
        mainCtx->collectorsFolder = Ref<Transform>(survivors->transform());
        managers = AddManagers(scene());
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

    GameObject* Object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* g = scene().CreateObject(name, parent ? parent->transform() : nullptr);
        g->SetActive(active);
        return g;
    }
    /// A craft item of class T with its own data asset under the craft folder.
    template <class T>
    T* AddItem(const std::string& name, ResourceType craft, int level = 0, std::vector<NeedResource> needs = {}) {
        GameObject* go = scene().CreateObject(name, craftFolder->transform());
        T* item = go->AddComponent<T>();
        item->level = level;
        item->id = name;
        item->SOData = ItemSO(craft, std::move(needs));
        return item;
    }
    /// What the item needs in the scene to do its work: a farm its crop bed, a checkpoint
    /// its goods (each a root object named after the item), a bedroom the survivor spawn
    /// point "PersSpawnPoint" and a survivor template. Other items need nothing.
    void GiveWhatItNeeds(ItemImprovement* item) {
        const std::string name = item->gameObject()->name();
        if (auto* farm = dynamic_cast<Farm*>(item)) {
            auto* bed = Object(name + "CropBed")->AddComponent<RecoverableResourceProducer>();
            bed->SOData = ProducerSO(name + "CropBedSO", {Output(ResourceType::food, 3, 3, 0.1f)});
            farm->resourceProducer = Ref<RecoverableResourceProducer>(bed);
        } else if (auto* kpp = dynamic_cast<KPP*>(item)) {
            auto* goods = Object(name + "Goods")->AddComponent<KPPResourceProducer>();
            goods->SOData = ProducerSO(name + "GoodsSO", {Output(ResourceType::parts, 10, 10, 0.5f)}, 60);
            Tag(goods->SOData->additionalParamsList, "recoveryTimeDecrement", "0");
            kpp->kppResourceProducer = Ref<KPPResourceProducer>(goods);
        } else if (dynamic_cast<Bedroom*>(item)) {
            if (!scene().Find("PersSpawnPoint")) Object("PersSpawnPoint");
            if (mainCtx->collectorPrefabsList.empty()) AddSurvivorTemplate();
        }
    }
    /// A built plain storage keeping `kept`.
    StuffStorage* AddStorage(const std::string& name, std::vector<ResourceType> kept, float capacity = 100) {
        GameObject* go = scene().CreateObject(name, craftFolder->transform());
        auto* st = go->AddComponent<StuffStorage>();
        st->SOData = std::make_shared<StorageSO>();
        st->SOData->name = name + "SO";
        st->SOData->capacity = capacity;
        st->resourceTypeList = std::move(kept);
        st->level = 1;
        st->id = name;
        return st;
    }
    /// A survivor template the game context spawns from.
    void AddSurvivorTemplate() {
        GameObject* tpl = scene().CreateTemplateObject("Survivor");
        tpl->AddComponent<FakeSurvivor>();
        mainCtx->collectorPrefabsList.emplace_back(tpl);
    }
    /// The item's assembling runs one physics step with one worker, so it completes now.
    void Complete(ItemImprovement* item) {
        item->StartAssembling(0.0f, 1);
        engine.Step();
    }

    static std::vector<std::string> Shown(GameObject* parent) {
        std::vector<std::string> out;
        for (Transform* c : parent->transform()->children())
            if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name());
        return out;
    }
    static int ShownCount(GameObject* parent) { return static_cast<int>(Shown(parent).size()); }
    std::vector<FakeSurvivor*> SpawnedSurvivors() {
        std::vector<FakeSurvivor*> out;
        for (Transform* c : survivors->transform()->children())
            if (auto* s = c->gameObject()->GetComponent<FakeSurvivor>()) out.push_back(s);
        return out;
    }
};

inline void FakeGeometryHelper::UpdateGeometry(bool collectNewColliders) {
    calls.push_back(collectNewColliders);
    const ItemImprovement* item = GetComponent<ItemImprovement>();
    levelsAtCall.push_back(item ? item->level : -100);
}

}  // namespace ash::test
