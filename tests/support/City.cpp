/*
 * Generates a populated map and keeps its buildings supplied with orders. The constructor makes
 * the whole scene in one batch, runs a frame so that the managers are up, and only then places the
 * first orders. After that Step carries the simulation: it advances the engine, looks for
 * buildings that are no longer improving, counts a level for each and orders it again. Buildings
 * and survivors are held through Ref handles, whose pointers are checked for null before use.
 * Positions are drawn from the engine's seeded generator, so the order of the draws is part of the
 * layout.
 */
#include "tests/support/City.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "craft/HumanCraft.h"
#include "craft/ItemImprovement.h"
#include "craft/SimpleCraftItem.h"
#include "craft/StuffStorage.h"
#include "economy/CollectResourceTask.h"
#include "economy/CollectorSO.h"
#include "economy/RequiredResourcesSO.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "economy/StorageSO.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "producers/RecoverableResourceProducer.h"
#include "producers/StorageResourceProducer.h"
#include "survivors/HumanCollector.h"
#include "tests/support/Builders.h"
#include "tests/support/GameWorld.h"

namespace ash::test {
namespace {

// Designer data for one kind of scavenging spot. Only name, type, cap and time vary between kinds.
// The result is shared by all producers of the kind, so a change to it reaches each of them.
std::shared_ptr<ResourceProducerSO> Source(const char* name, ResourceType type, float max, float time) {
    auto so = std::make_shared<ResourceProducerSO>();
    so->name = name;
    ProduceResource out;
    out.produceResourceType = type;
    out.produceCount = 1;
    out.maxProduceCount = max;
    out.produceTime = time;
    out.stopDistance = 1.2f;
    so->itemsList.push_back(out);
    so->recoveryTime = 30;
    so->priority = 2;
    return so;
}

}  // namespace

City::City(int survivors, int producers, int items, uint64_t seed) {
    EngineSettings s;
    s.seed = seed;
    s.frameTime = 0.02;  // one physics step per frame
    engine_ = std::make_unique<Engine>(s);
    engine_->log().SetEcho(false);
    Engine& e = *engine_;
    Scene& sc = e.scene();
    Random& rng = e.random();
    const float half = 100.0f;
    auto at = [&](const char* name, Vector3 p, Transform* parent = nullptr) {
        GameObject* go = sc.CreateObject(name, parent);
        go->transform()->SetPosition(p);
        return go;
    };
    // C++ leaves the order of evaluating function arguments open, so two draws inside one call
    // could swap x and z between compilers. With half = 100 both lie between -98 and 98, which
    // keeps objects 2 m inside the edge of the ground.
    auto scatter = [&] {
        const float x = rng.Range(-half + 2, half - 2);  // one draw after the other
        const float z = rng.Range(-half + 2, half - 2);
        return Vector3(x, 0, z);
    };

    // Components come to life when the batch ends, which is why the code below can add a component
    // first and fill in its data afterwards.
    sc.BeginBatch();
    // The box is 1 m thick and centred at y = -0.5, so its top face lies at y = 0, the height at
    // which everything else is placed.
    at("Ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->size = {2 * half, 1, 2 * half};
    sc.CreateObject("NavSurface")->AddComponent<NavMeshSurface>();
    const test::GameContext context = test::AddGameContext(sc, {0, 0, 0});
    GameObject* craft = context.craftFolder;
    GameObject* crew = context.survivorsFolder;
    test::AddManagers(sc);

    // The survivor item shares the craft folder with the buildings but is not put in items_, so
    // City neither orders it nor counts its levels.
    auto* human = at("Human", {0, 0, -6}, craft->transform())->AddComponent<HumanCraft>();
    human->SOData = std::make_shared<RequiredResourcesSO>();
    human->SOData->name = "CityHumanSO";
    human->SOData->craftItem = ResourceType::human;
    human->SOData->itemsList = {test::Need(ResourceType::food, 20)};
    human->SOData->additionalParamsList = {test::Tagged("levelCount", "5"), test::Tagged("maxMovementSpeed", "1.5")};
    human->SOData->collectorsCount = 1;
    human->level = 1;

    // In each row `type` is the storage as a craft item and `kept` is the resource it holds; the
    // stock producer below gives out the same `kept`.
    const struct {
        const char* name;
        ResourceType type, kept;
        Vector3 where;
    } stores[] = {{"MaterialsStorage", ResourceType::buildingMaterialStorage, ResourceType::buildingMaterial, {-8, 0, 6}},
                  {"PartsStorage", ResourceType::partsStorage, ResourceType::parts, {0, 0, 6}},
                  {"FoodStorage", ResourceType::foodStorage, ResourceType::food, {8, 0, 6}}};
    for (const auto& st : stores) {
        GameObject* go = at(st.name, st.where, craft->transform());
        auto* storage = go->AddComponent<StuffStorage>();
        storage->SOData = std::make_shared<StorageSO>();
        storage->SOData->name = std::string(st.name) + "SO";
        storage->SOData->craftItem = st.type;
        storage->SOData->capacity = 400;
        storage->SOData->stopingDistance = 2;
        storage->SOData->collectorsCount = 2;
        storage->resourceTypeList = {st.kept};
        storage->level = 1;
        // The storage object is a producer as well. Its cap of a million is far above the
        // storage's own capacity of 400 and the 20 of a heap.
        auto* stock = go->AddComponent<StorageResourceProducer>();
        stock->SOData = std::make_shared<ResourceProducerSO>();
        stock->SOData->name = std::string(st.name) + "StockSO";
        ProduceResource out;
        out.produceResourceType = st.kept;
        out.produceCount = 5;
        out.maxProduceCount = 1e6f;
        out.stopDistance = 2;
        stock->SOData->itemsList.push_back(out);
        stock->animationType = CollectAnimationType::PickUp;
        stock->isEnable = true;
    }

    // buildings on a grid around the middle, each its own designer data
    const ResourceType kinds[] = {ResourceType::workbench, ResourceType::waterStation, ResourceType::garage,
                                  ResourceType::generator, ResourceType::medicalCenter};
    // Side of the smallest square grid that holds all buildings: 10 items give ceil(3.16) = 4
    // columns, with the last row partly filled. Zero items give 0, but then the loop that divides
    // by it does not run.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(items))));
    // The inner max avoids dividing by zero items, the outer one gives a building at least one
    // worker: 50 survivors on 8 items make 6 each, 3 on 8 make 1.
    const int workers = std::max(1, survivors / std::max(1, items));
    for (int i = 0; i < items; ++i) {
        // Cells are 16 m apart and centred on x = 0: for side 4 the columns stand at -24, -8, 8
        // and 24. Rows use integer division and are shifted by 20, so they stand at -4, 12, 28 and
        // 44.
        const float x = (static_cast<float>(i % side) - (side - 1) * 0.5f) * 16.0f;
        const float z = (static_cast<float>(i / side) - (side - 1) * 0.5f) * 16.0f + 20.0f;
        auto* item = at("Building", {x, 0, z}, craft->transform())->AddComponent<SimpleCraftItem>();
        item->SOData = std::make_shared<RequiredResourcesSO>();
        item->SOData->name = "CityBuildingSO" + std::to_string(i);
        item->SOData->craftItem = kinds[i % 5];
        // The price grows with the crew, so each worker's share stays at 6 building material and 3
        // parts: 6 workers make it 36 and 18.
        item->SOData->itemsList = {test::Need(ResourceType::buildingMaterial, 6.0f * workers),
                                   test::Need(ResourceType::parts, 3.0f * workers)};
        item->SOData->craftParams.coef = 1;  // every level costs the same
        item->SOData->craftParams.craftTime = 8;
        item->SOData->stopingDistance = 2.5f;
        item->SOData->collectorsCount = workers;
        item->id = "building" + std::to_string(i);
        items_.emplace_back(item);
    }

    // heaps give building material, scrap piles parts, bushes food
    const auto heap = Source("CityHeapSO", ResourceType::buildingMaterial, 20, 0.6f);
    const auto scrap = Source("CityScrapSO", ResourceType::parts, 12, 0.8f);
    const auto bush = Source("CityBushSO", ResourceType::food, 10, 0.7f);
    GameObject* world = sc.CreateObject("World");
    for (int i = 0; i < producers; ++i) {
        // Choosing by index instead of by a draw keeps the mix the same for any seed: 25 producers
        // are 15 heaps, 6 scrap piles and 4 bushes.
        const int kind = i % 10;  // 5 heaps, 3 scrap piles, 2 bushes in every 10
        auto* p = at(kind < 5 ? "Heap" : kind < 8 ? "Scrap" : "Bush", scatter(), world->transform())
                      ->AddComponent<RecoverableResourceProducer>();
        p->SOData = kind < 5 ? heap : kind < 8 ? scrap : bush;
        p->animationType = kind < 5 ? CollectAnimationType::Chop : CollectAnimationType::PickUp;
        p->isEnable = true;
        p->id = "0";
    }

    auto collector = std::make_shared<CollectorSO>();
    collector->name = "CitySurvivorSO";
    // The same three resources that the heaps, scrap piles and bushes give; a new kind of source
    // needs a capacity here too. The list takes its element type from the first entry, so that one
    // must spell out std::pair.
    for (auto [type, capacity] : {std::pair{ResourceType::buildingMaterial, 4.0f}, {ResourceType::parts, 3.0f},
                                  {ResourceType::food, 5.0f}}) {
        CollectorPrefs p;
        p.resourceType = type;
        p.capacity = capacity;
        collector->levelCollectingList.push_back(p);
    }
    const auto clips = test::SurvivorController(0.6f);
    for (int i = 0; i < survivors; ++i) {
        // Survivors draw after the producers from the same generator, so changing the number of
        // producers also moves the survivors for a given seed.
        const Vector3 p = scatter();
        GameObject* go = at("Survivor", p, crew->transform());
        go->AddComponent<NavMeshAgent>()->radius = 0.4f;
        go->AddComponent<CapsuleCollider>();
        go->AddComponent<Animator>()->controller = clips;
        auto* h = go->AddComponent<HumanCollector>();
        h->SOData = collector;
        h->isEnable = true;
        // Bag, tools and effects are given the survivor's own point again, not an offset from it.
        GameObject* bag = at("Backpack", p, go->transform());
        for (const char* model : {"BuildingMaterial 1", "BuildingMaterial 2", "Parts 1", "Food 1"})
            at(model, p, bag->transform());
        h->backpack = bag->transform();
        GameObject* tools = at("Tools", p, go->transform());
        at("none", p, tools->transform());
        h->toolsFolder = tools->transform();
        h->woodChopPS = at("WoodChips", p, go->transform())->AddComponent<ParticleSystem>();
        h->stoneHitPS = at("StoneChips", p, go->transform())->AddComponent<ParticleSystem>();
        survivors_.emplace_back(h);
    }
    sc.EndBatch();
    // The first orders need a running ResourceManager. OrderAgain does nothing when it finds none,
    // so orders placed before this frame could be lost without a message.
    e.Step();
    for (const auto& item : items_) OrderAgain(item.get());
}

// A level is recognised only by the improvement flag being down after the frame; the building's
// level number is not compared. The new order therefore has to raise the flag before the next
// check, or the same level would be counted twice.
void City::Step() {
    engine_->Step();
    for (const auto& ref : items_)
        if (ItemImprovement* item = ref.get(); item && !item->isInImproveProgress) {
            ++levels_;
            OrderAgain(item);
        }
}
// Adding 0.5 before the cast rounds to the nearest step, so a quotient just under a whole number
// loses no frame: 0.055 s is 2.75 steps and runs 3. The 0.02 must match the frame time set in the
// constructor. Going through City::Step keeps the orders renewed.
void City::Run(double seconds) {
    const long long steps = static_cast<long long>(seconds / 0.02 + 0.5);
    for (long long i = 0; i < steps; ++i) Step();
}

// Adds the flag as 0 or 1; survivors whose handle has gone null are skipped.
int City::Busy() const {
    int n = 0;
    for (const auto& s : survivors_)
        if (const HumanCollector* h = s.get()) n += h->isBusy;
    return n;
}

// The manager is looked up through the item, so the null check has to come first.
void City::OrderAgain(ItemImprovement* item) {
    if (!item) return;
    if (ResourceManager* rm = ResourceManager::shared(*item)) rm->AddNewResourceTask(BuildCraftTask(item), nullptr);
}

}  // namespace ash::test
