#pragma once
// Small scenes for the scheduler and producer tests: a Main with a craft folder, plain
// craft items and storages, producers, and a survivor stand-in whose reports the test
// drives (or, in "auto" mode, that fetches from producers and unloads without walking).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Main.h"
#include "craft/ItemImprovement.h"
#include "craft/StuffStorage.h"
#include "economy/CollectorSO.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "persistence/SavingManager.h"
#include "platform/loop/Engine.h"
#include "tests/support/BatchScene.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Builders.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/StorageResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash::test {

/// An ordinary craft item with its own designer data.
class SchedItem : public ItemImprovement {
    ASH_COMPONENT(SchedItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData = std::make_shared<RequiredResourcesSO>();
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}
};

/// A producer of the base behaviour that records its recoveries.
class PlainProducer : public AbstractResourceProducer {
    ASH_COMPONENT(PlainProducer)
public:
    std::vector<double> recoveredAt;
    void RecoverResource() override { recoveredAt.push_back(Engine::Current()->time()); }
};

/// A survivor stand-in. It records what the scheduler asks of it. With `autoFetch` it
/// works a job the way a survivor does, minus the walking: it takes from the first
/// producer that can give the entry's type (never the storage it fills), unloads the
/// moment its backpack is full or its entry is done, reports, and crafts by adding one
/// worker to the item's assembling.
class FakeCollector : public AbstractResourceCollector {
    ASH_COMPONENT(FakeCollector)
public:
    bool autoFetch = false;
    int upgradeCalls = 0;
    int craftCalls = 0;
    int moveCalls = 0;
    int idleCalls = 0;
    int searches = 0;
    float craftTimeFactor = 1.0f;  ///< GetCraftTime answers baseTime × this
    std::vector<CollectablesItemCount> portionsGot;

    bool IsCollectorHaveTarget(Transform*) override { return false; }
    Vector3 GetCollectorCirclePoint() override { return {}; }
    float GetCraftTime(float baseTime) override { return baseTime * craftTimeFactor; }
    void UpgradeItem() override {
        ++upgradeCalls;
        isBusy = true;
        craftItemPoint = managerParams ? managerParams->itemImprovement : Ref<ItemImprovement>();
        if (autoFetch) Invoke("ArriveAtItem", 0.1f);
    }
    void StartMovingTask() override {
        ++moveCalls;
        isBusy = true;
        collectorActionType = CollectorActionType::move;
    }
    void YouAreIdler() override {
        ++idleCalls;
        isBusy = false;
        collectorActionType = CollectorActionType::none;
    }
    void StartCrafting() override {
        ++craftCalls;
        AbstractResourceCollector::StartCrafting();
        ItemImprovement* item = managerParams ? managerParams->itemImprovement.get() : nullptr;
        if (!item) return;
        if (!item->OnAssemblingComplete.Contains(this, &FakeCollector::OnAssemblingComplete))
            item->OnAssemblingComplete.Subscribe(this, &FakeCollector::OnAssemblingComplete);
        item->IncreaseAssemblingCount();
        isBusy = true;
    }

    void LetsCollectIt() override {
        ++searches;
        if (!autoFetch || !requiredItemCount) return;
        const ResourceType type = requiredItemCount->resourceType;
        AbstractStorage* filling = managerParams && !managerParams->collectResourceTask ? managerParams->storage.get() : nullptr;
        for (AbstractResourceProducer* p : engine().scene().FindObjectsOfType<AbstractResourceProducer>()) {
            if (!p->CanProduce(type)) continue;
            if (filling && p->gameObject() == filling->gameObject()) continue;
            resourceProducer = Ref<AbstractResourceProducer>(p);
            WantToTakeResource(nullptr);
            return;
        }
        Invoke("LetsCollectIt", 1.0f);  // nothing gives it now: look again later
    }
    void OnContainerIsFull() override { GoUnload(); }
    void OnTaskCompleted() override { GoUnload(); }
    bool OnResourceItemCollectingComplete() override {
        GoUnload();
        return false;
    }

    /// Reports the current share as delivered, as a survivor does after unloading.
    void CollectingComplete() {
        if (managerParams) managerParams->collectorActionType = CollectorActionType::collectFinished;
        collectorActionType = CollectorActionType::collectFinished;
        isBusy = false;
        if (auto* rm = ResourceManager::shared(*this)) rm->TaskCompleted(this, managerParams);
    }
    /// Reports with no assignment (the idle report).
    void ReportIdle() {
        if (auto* rm = ResourceManager::shared(*this)) rm->TaskCompleted(this, nullptr);
    }

    bool CallMethod(std::string_view name) override {
        if (name == "ArriveAtItem") {
            CollectingComplete();
            return true;
        }
        if (name == "Unload") {
            Unload();
            return true;
        }
        return AbstractResourceCollector::CallMethod(name);
    }

private:
    // unloading happens a moment later, as after a walk, never inside a producer's callback
    void GoUnload() {
        if (collectorActionType == CollectorActionType::unload) return;
        collectorActionType = CollectorActionType::unload;
        Invoke("Unload", 0.1f);
    }
    void Unload() {
        if (ItemImprovement* target = craftItemPoint.get())
            if (backpackCollectedCount > 0.0f) target->ReceiveResource(backpackCollectedResource, backpackCollectedCount, true);
        backpackCollectedCount = 0.0f;
        collectedList.clear();
        RemoveUnavailableCollectItem();
        collectorActionType = CollectorActionType::collect;
        if (!requiredList.empty()) {
            requiredItemCount = requiredList.front();
            needResourceCount = requiredItemCount->count;
            LetsCollectIt();
            return;
        }
        requiredItemCount.reset();
        CollectingComplete();
    }
    void OnAssemblingComplete() {
        if (ItemImprovement* item = managerParams ? managerParams->itemImprovement.get() : nullptr)
            item->OnAssemblingComplete.Unsubscribe(this, &FakeCollector::OnAssemblingComplete);
        if (managerParams) managerParams->collectorActionType = CollectorActionType::craftFinished;
        isBusy = false;
        craftItemPoint.reset();
        if (auto* rm = ResourceManager::shared(*this)) rm->TaskCompleted(this, managerParams);
    }
};

/// An engine with one physics step per frame (0.02 s), a Main with a craft folder, the
/// scheduler and the other managers. Tests add their objects between Begin() and End(), as a scene load does.
class SchedScene : public BatchScene {
protected:
    Main* mainCtx = nullptr;
    ResourceManager* rm = nullptr;
    GameObject* craftFolder = nullptr;
    std::shared_ptr<CollectorSO> collectorSO = std::make_shared<CollectorSO>();

    /// `startUp` false leaves out the managers other than the scheduler: Main's start-up
    /// never happens (and says so), so the saved game never starts loading.
    void Begin(bool startUp = true) {
        scene().BeginBatch();
        GameObject* m = scene().CreateObject("Main");
        mainCtx = m->AddComponent<Main>();
        craftFolder = scene().CreateObject("Craft");
        mainCtx->craftFolder = Ref<Transform>(craftFolder->transform());
        if (startUp) {
            rm = AddManagers(scene()).scheduler;
        } else {
            rm = scene().CreateObject("ResourceManager")->AddComponent<ResourceManager>();
            ExpectLogged("the start-up has not happened after 3 frames");
        }
        collectorSO->name = "CollectorSO";
    }
    void SetCapacity(ResourceType type, float capacity) { collectorSO->levelCollectingList.push_back({type, capacity}); }

    SchedItem* AddItem(const std::string& name, ResourceType type, std::vector<NeedResource> needs, int collectorsCount,
                       float craftTime = 1.0f) {
        GameObject* go = scene().CreateObject(name, craftFolder->transform());
        auto* item = go->AddComponent<SchedItem>();
        item->id = name;
        item->SOData->name = name + "SO";
        item->SOData->craftItem = type;
        item->SOData->itemsList = std::move(needs);
        item->SOData->collectorsCount = collectorsCount;
        item->SOData->craftParams.craftTime = craftTime;
        return item;
    }
    /// A built storage of `type` keeping `kept`, `capacity` units per level.
    StuffStorage* AddStorage(const std::string& name, ResourceType type, std::vector<ResourceType> kept, float capacity,
                             int level = 1) {
        GameObject* go = scene().CreateObject(name, craftFolder->transform());
        auto* s = go->AddComponent<StuffStorage>();
        s->id = name;
        s->SOData = std::make_shared<StorageSO>();
        s->SOData->name = name + "SO";
        s->SOData->craftItem = type;
        s->SOData->capacity = capacity;
        s->resourceTypeList = std::move(kept);
        s->level = level;
        return s;
    }
    FakeCollector* AddCollector(const std::string& name, bool autoFetch = false) {
        auto* c = scene().CreateObject(name)->AddComponent<FakeCollector>();
        c->SOData = collectorSO;
        c->isEnable = true;
        c->autoFetch = autoFetch;
        return c;
    }
    static std::shared_ptr<ResourceProducerSO> ProducerSO(const std::string& name, float priority,
                                                          std::vector<ProduceResource> items, float recoveryTime = 0.0f) {
        auto so = std::make_shared<ResourceProducerSO>();
        so->name = name;
        so->priority = priority;
        so->itemsList = std::move(items);
        so->recoveryTime = recoveryTime;
        return so;
    }
    static ProduceResource Output(ResourceType type, float produceCount, float maxProduceCount, float produceTime,
                                  std::shared_ptr<NeedResource> need = nullptr) {
        ProduceResource p;
        p.produceResourceType = type;
        p.produceCount = produceCount;
        p.maxProduceCount = maxProduceCount;
        p.produceTime = produceTime;
        p.stopDistance = 1.5f;
        p.needResource = std::move(need);
        return p;
    }
    PlainProducer* AddProducer(const std::string& name, std::shared_ptr<ResourceProducerSO> so, bool enabled = true) {
        auto* p = scene().CreateObject(name)->AddComponent<PlainProducer>();
        p->SOData = std::move(so);
        p->isEnable = enabled;
        p->id = name;
        return p;
    }

    bool LogHas(const std::string& text) const {
        for (const auto& l : engine.log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<float> QueueOf(const ResourceManager::TaskPtr& task) const {
        std::vector<float> out;
        for (const auto& p : task->needCollectablesQueue) out.push_back(p.count);
        return out;
    }
    /// The counts of a survivor's required list.
    static std::vector<float> Required(const AbstractResourceCollector* c) {
        std::vector<float> out;
        for (const auto& e : c->requiredList) out.push_back(e->count);
        return out;
    }
};

}  // namespace ash::test
