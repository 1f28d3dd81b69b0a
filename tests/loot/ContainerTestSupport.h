#pragma once
// Containers in the loot world: loot templates (a producer with a rigid body and a box
// collider on a ground plane), outlines, the survivor item with its skills, and survivor
// stand-ins that take move orders and report their arrival as a survivor does.

#include <gmock/gmock.h>

#include "LootTestSupport.h"
#include "economy/CollectResourceTask.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "platform/outline/Outlinable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "producers/LootDestroyResource.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectorCraftDataOps.h"

namespace ash::test {

/// The survivor item: "levelCount" in its designer data, the skills every survivor reads.
class LootHumanCraft : public LootItem, public ICollectorCraftDataHolder {
    ASH_COMPONENT(LootHumanCraft)
public:
    std::shared_ptr<CollectorCraftData> skills = std::make_shared<CollectorCraftData>();
    std::shared_ptr<CollectorCraftData> GetCollectorCraftData() override { return skills; }
};

/// A survivor stand-in: takes move orders (and stays where it is), reports its arrival
/// when the test says so, and counts the jobs it is given afterwards.
class Walker : public AbstractResourceCollector {
    ASH_COMPONENT(Walker)
public:
    int moveOrders = 0;
    int idleCalls = 0;
    bool IsCollectorHaveTarget(Transform*) override { return false; }
    Vector3 GetCollectorCirclePoint() override { return {}; }
    void LetsCollectIt() override {}
    void StartMovingTask() override {
        ++moveOrders;
        isBusy = true;
        collectorActionType = CollectorActionType::move;
    }
    void YouAreIdler() override {
        ++idleCalls;
        isBusy = false;
        collectorActionType = CollectorActionType::idler;
    }
    /// Reached the move order's target: reports as a survivor does (the order's arrival
    /// action runs).
    void Arrive() {
        if (!managerParams) return;
        managerParams->collectorActionType = CollectorActionType::moveFinished;
        collectorActionType = CollectorActionType::moveFinished;
        isBusy = false;
        if (ResourceManager* rm = ResourceManager::shared(*this)) rm->TaskCompleted(this, managerParams);
    }
};

/// Counts the navigation refreshes a container asks for.
class NavSpy : public GeometryHelperForNavMeshUpdater {
    ASH_COMPONENT(NavSpy)
public:
    std::vector<bool> calls;
    void UpdateGeometry(bool collectNewColliders) override { calls.push_back(collectNewColliders); }
};

struct ContainerWorld : LootWorld {
    LootHumanCraft* human = nullptr;
    std::vector<Walker*> walkers;

    explicit ContainerWorld(uint64_t seed = 7) : LootWorld(seed) {
        GameObject* ground = scene().CreateObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
        human = scene().CreateObject("Human", craftFolder->transform())->AddComponent<LootHumanCraft>();
        human->SOData->name = "HumanSO";
        human->SOData->craftItem = ResourceType::human;
        human->level = 1;
        Tag(*human->SOData, "levelCount", "5");
        shared->fillerPanelPrefab = Ref<GameObject>(scene().CreateTemplateObject("FillerPanel"));
        shared->resourcePanelPrefab = Ref<GameObject>(scene().CreateTemplateObject("ResourcePanel"));
        for (ResourceType t : {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food}) LootTemplate(t);
    }

    /// A loot template of `type`: one unit to pick up, a small body on a box collider.
    GameObject* LootTemplate(ResourceType type) {
        const std::string name = std::string(ToString(type)) + "Loot";
        GameObject* t = scene().CreateTemplateObject(name);
        auto* loot = t->AddComponent<LootDestroyResource>();
        loot->SOData = ProducerSO(name + "SO", {Output(type, 1, 1, 0.1f)}, 0.0f, 2.0f);
        loot->producerType = ResourceProducerType::loot;
        loot->isEnable = true;
        loot->animationType = CollectAnimationType::PickUp;
        t->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        t->AddComponent<Rigidbody>();
        ResourceGOPrefab p;
        p.resourceType = type;
        p.gameObject = Ref<GameObject>(t);
        shared->lootPrefabsList.push_back(p);
        return t;
    }

    /// Designer data of a container: one output, "OpenTime" and "HackCollectorsCount".
    static std::shared_ptr<ResourceProducerSO> ContainerSO(const std::string& name, ProduceResource out, const char* openTime = "1",
                                                           const char* collectors = "1") {
        auto so = ProducerSO(name, {out});
        Tag(*so, "OpenTime", openTime);
        Tag(*so, "HackCollectorsCount", collectors);
        return so;
    }

    /// A closed container of class C with an outline, at `at`.
    template <class C>
    C* Container(const std::string& name, std::shared_ptr<ResourceProducerSO> so, const Vector3& at = {5, 0, 5},
                 GameObject* parent = nullptr) {
        C* c = Producer<C>(name, std::move(so), false, at, parent);
        c->gameObject()->template AddComponent<Outlinable>();
        return c;
    }

    Walker* AddWalker(const std::string& name) {
        auto* w = scene().CreateObject(name)->AddComponent<Walker>();
        w->isEnable = true;
        walkers.push_back(w);
        return w;
    }

    /// The live loot objects (LootDestroyResource) in the scene.
    std::vector<LootDestroyResource*> Loot() {
        std::vector<LootDestroyResource*> out;
        for (LootDestroyResource* l : scene().FindObjectsOfType<LootDestroyResource>())
            if (!l->gameObject()->isTemplate()) out.push_back(l);
        return out;
    }
    int CopiesOf(const std::string& name) {
        int n = 0;
        for (const auto& o : scene().objects()) n += o->IsAlive() && o->name() == name;
        return n;
    }
    /// Physics steps until `done`, at most `steps`.
    template <class F>
    int StepsUntil(F done, int steps) {
        const long long start = engine->physicsStepCount();
        while (!done() && engine->physicsStepCount() - start < steps) engine->Step();
        return static_cast<int>(engine->physicsStepCount() - start);
    }
};

}  // namespace ash::test
