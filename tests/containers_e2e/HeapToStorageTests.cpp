// End to end: the player taps a closed rubble heap, the container panel opens, the player
// presses Open, survivors walk to the heap and open it, it spills its rubble as loot, and
// the survivors carry the loot to the storage. Everything goes through the scene as in a
// game: the world tap, the panel's button, the scheduler's move order, the navigation
// mesh, the survivors' clips and their events, the loot templates of SharedObjects.
#include <gtest/gtest.h>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "content/ActionRegistry.h"
#include "content/SceneLoader.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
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
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/outline/Outlinable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "producers/HeapLootContainer.h"
#include "producers/LootDestroyResource.h"
#include "producers/StorageResourceProducer.h"
#include "sound/SoundMusic.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/HumanCollector.h"
#include "tutorial/Tutorial.h"
#include "ui/BigLootContainerUI.h"
#include "ui/TapPanel.h"
#include "ui/UI.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Builders.h"

namespace ash {
// The declaration has to stand in namespace ash itself. Inside the anonymous namespace below it
// would name another function, local to this file, and the call in SetUp would not link.
void RegisterAll();
}

namespace ash::test {
namespace {

// A craft item whose level stays what the fixture sets: it refuses every upgrade and ignores
// resources put towards one. SOData is made together with the object, so SetUp can fill it right
// after AddComponent.
class E2EItem : public ItemImprovement {
    ASH_COMPONENT(E2EItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData = std::make_shared<RequiredResourcesSO>();
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}
};

// Hands out the same skills object on every call, so a change made through the interface is seen
// by later callers. The fixture leaves the skills at their defaults.
class E2EHumanCraft : public E2EItem, public ICollectorCraftDataHolder {
    ASH_COMPONENT(E2EHumanCraft)
public:
    std::shared_ptr<CollectorCraftData> skills = std::make_shared<CollectorCraftData>();
    std::shared_ptr<CollectorCraftData> GetCollectorCraftData() override { return skills; }
};

/// The survivors' clips: walking, the crowbar loop and the pick-up whose event takes.
std::shared_ptr<AnimatorController> Clips() {
    // SetUp calls this once and gives both survivors the same controller, so a change to it after
    // that reaches both of them.
    auto c = std::make_shared<AnimatorController>();
    c->name = "SurvivorClips";
    c->defaultState = "Idle";
    auto state = [&](const char* name, bool loop, std::vector<AnimationEvent> events) {
        AnimatorState s;
        s.name = name;
        s.length = 1.0f;
        s.loop = loop;
        s.events = std::move(events);
        c->states.push_back(s);
    };
    state("Idle", true, {});
    state("Run", true, {});
    state("CrowbarWorking", true, {});
    // The clip does not loop and lasts 1 s, and its event comes halfway through. The pick-up
    // depends on that event, so a clip cut off before 0.5 takes nothing.
    state("PickUp", false, {{0.5f, "ShowPickUpVFX"}});
    // Each trigger has the name of the state it leads to, and "Any" lets it fire from whichever
    // state is playing. CrowbarWorking has no exit of its own: in this controller only these "Any"
    // transitions lead out of it.
    for (const char* trigger : {"PickUp", "CrowbarWorking"}) {
        AnimatorTransition t;
        t.from = "Any";
        t.to = trigger;
        t.conditions.push_back({trigger, AnimatorConditionMode::If});
        c->transitions.push_back(t);
    }
    // Idle and Run switch on one parameter, "Run": set leads to Run, cleared leads back to Idle.
    // Both directions are needed, or a survivor would keep running on the spot after it arrives.
    AnimatorTransition toRun;
    toRun.from = "Idle";
    toRun.to = "Run";
    toRun.conditions.push_back({"Run", AnimatorConditionMode::If});
    c->transitions.push_back(toRun);
    AnimatorTransition toIdle;
    toIdle.from = "Run";
    toIdle.to = "Idle";
    toIdle.conditions.push_back({"Run", AnimatorConditionMode::IfNot});
    c->transitions.push_back(toIdle);
    // This transition has no condition, only an exit time of 1.0, the end of the clip. It
    // therefore comes after the event at 0.5 and returns the survivor to Idle, from where Run can
    // start again.
    AnimatorTransition done;
    done.from = "PickUp";
    done.to = "Idle";
    done.exitTime = 1.0f;
    c->transitions.push_back(done);
    return c;
}

// Builds the whole world in code, anew for each test. The fixture owns only the engine; the raw
// pointers refer to components in the engine's scene and must not be used once the engine is gone.
class HeapToStorageTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    Main* main = nullptr;
    ClickablesContainersHandler* handler = nullptr;
    HeapLootContainer* heap = nullptr;
    StuffStorage* storage = nullptr;
    std::vector<HumanCollector*> survivors;

    void SetUp() override {
        RegisterAll();
        EngineSettings s;
        s.seed = 21;
        // With 30 frames to the second, Frames(3) stands for a tenth of a second and Frames(30)
        // for one second of game time.
        s.frameTime = 1.0 / 30.0;
        engine = std::make_unique<Engine>(s);
        engine->log().SetEcho(false);
        Scene& sc = engine->scene();
        // Everything up to EndBatch is built as one batch, because fields and references are
        // filled in only after AddComponent. Whatever a component needs at its start must be set
        // before the batch ends.
        sc.BeginBatch();
        GameObject* ground = Object("Ground", {0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height at which
        // the survivors, the heap and the storage are placed. It reaches from -30 to 30 in x and
        // z, which covers them all.
        ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
        sc.CreateObject("NavSurface")->AddComponent<NavMeshSurface>();

        main = sc.CreateObject("Main")->AddComponent<Main>();
        GameObject* craft = sc.CreateObject("Craft");
        main->craftFolder = craft->transform();
        main->lobbyPoint = Object("Lobby", {0, 0, -12})->transform();
        GameObject* survivorFolder = Object("Survivors", {});
        main->collectorsFolder = survivorFolder->transform();

        const Managers m = AddManagers(sc);
        SharedObjects* shared = m.sharedObjects;
        handler = m.handler;
        sc.CreateObject("TapPanel")->AddComponent<TapPanel>();

        GameObject* cam = Object("Main Camera", {0, 12, -14});
        cam->SetTag("MainCamera");
        // The camera is aimed at the origin, where the heap stands, so the heap is in the middle
        // of the view when it is tapped.
        cam->transform()->LookAt({0, 0, 0});
        main->mainCamera = cam->AddComponent<Camera>();

        BuildTemplates(*shared);

        // the survivor item and a built storage for rubble, with its stock dispenser
        auto* human = Object("Human", {20, 0, 20}, craft)->AddComponent<E2EHumanCraft>();
        human->SOData->name = "HumanSO";
        human->SOData->craftItem = ResourceType::human;
        human->level = 1;
        // Tag values are text even where they stand for numbers, here and for the heap's tags
        // below.
        Tag(human->SOData->additionalParamsList, "levelCount", "5");
        Tag(human->SOData->additionalParamsList, "maxMovementSpeed", "2");
        GameObject* store = Object("Storage", {-8, 0, -4}, craft);
        storage = store->AddComponent<StuffStorage>();
        storage->SOData = std::make_shared<StorageSO>();
        storage->SOData->name = "StorageSO";
        storage->SOData->craftItem = ResourceType::buildingMaterialStorage;
        // Room for 100 units against the heap's five, so the storage cannot fill up and stop the
        // survivors from delivering.
        storage->SOData->capacity = 100;
        storage->SOData->stopingDistance = 1.5f;
        storage->SOData->collectorsCount = 1;
        storage->resourceTypeList = {ResourceType::buildingMaterial};
        storage->level = 1;
        auto* dispenser = store->AddComponent<StorageResourceProducer>();
        dispenser->SOData = std::make_shared<ResourceProducerSO>();
        dispenser->SOData->name = "StockSO";
        ProduceResource stock;
        stock.produceResourceType = ResourceType::buildingMaterial;
        stock.produceCount = 1;
        stock.maxProduceCount = 1e6f;
        dispenser->SOData->itemsList.push_back(stock);
        dispenser->isEnable = true;

        // the closed heap: five units of rubble, opened with a crowbar animation in 2 s
        GameObject* world = sc.CreateObject("World");
        GameObject* heapGo = Object("RubbleHeap", {0, 0, 0}, world);
        heapGo->AddComponent<BoxCollider>()->size = {2, 1.5f, 2};
        heapGo->AddComponent<Outlinable>();
        heap = heapGo->AddComponent<HeapLootContainer>();
        heap->id = "heap-1";
        heap->SOData = std::make_shared<ResourceProducerSO>();
        heap->SOData->name = "RubbleHeapSO";
        ProduceResource rubble;
        rubble.produceResourceType = ResourceType::buildingMaterial;
        // Five units here and one unit for each piece in the RubbleLoot template give the five
        // pieces and the stock of 5 that the test expects. Change one of these numbers and the
        // expectations have to follow.
        rubble.produceCount = 5;
        rubble.maxProduceCount = 5;
        rubble.stopDistance = 1;
        heap->SOData->itemsList.push_back(rubble);
        Tag(heap->SOData->additionalParamsList, "OpenTime", "2");
        // Two openers are asked for and the loop below makes two survivors, so Open needs both.
        // The test relies on this when it checks that each survivor got a move order.
        Tag(heap->SOData->additionalParamsList, "HackCollectorsCount", "2");
        // The heap's collider ends at z = -1, so this point lies 0.8 in front of it, on the side
        // the survivors come from (they start at z = -8). A point inside the box could not be
        // walked to.
        heap->openPoint = Object("OpenPoint", {0, 0, -1.8f}, heapGo)->transform();
        heap->lootSpawnPoint = Object("SpawnPoint", {0, 1, -1.2f}, heapGo)->transform();
        heap->spawnForceRangeZ = {-20, -10};  // tossed out towards the open point, not far
        heap->spawnForceRangeXY = {-10, 10};
        heap->soundTypes = {SoundType::openingHeap, SoundType::openHeapFinished, SoundType::containerLooting};

        auto clips = Clips();
        for (int i = 0; i < 2; ++i) {
            // The survivors start at x = -3 and x = 3, equally far from the open point at x = 0.
            GameObject* go = Object("Survivor" + std::to_string(i), {-3.0f + 6.0f * i, 0, -8}, survivorFolder);
            go->AddComponent<NavMeshAgent>();
            go->AddComponent<CapsuleCollider>();
            go->AddComponent<Animator>()->controller = clips;
            auto* h = go->AddComponent<HumanCollector>();
            h->SOData = std::make_shared<CollectorSO>();
            CollectorPrefs p;
            p.resourceType = ResourceType::buildingMaterial;
            p.capacity = 5;
            h->SOData->levelCollectingList.push_back(p);
            h->isEnable = true;
            survivors.push_back(h);
        }
        sc.EndBatch();
        engine->Step();
    }

    // Fills SharedObjects with the templates for the container panel and the loot. SetUp calls it
    // inside the batch, before any object that relies on them is made.
    void BuildTemplates(SharedObjects& shared) {
        Scene& sc = engine->scene();
        GameObject* panel = sc.CreateTemplateObject("BigLootContainerPanel");
        // Each widget becomes a child of the panel template, and its component is stored in the
        // field of BigLootContainerUI by hand.
        auto part = [&](const char* name) { return sc.CreateTemplateObject(name, panel->transform()); };
        auto* ui = panel->AddComponent<BigLootContainerUI>();
        ui->openButton = part("OpenBtn")->AddComponent<Button>();
        ui->viewBtn = part("ViewBtn")->AddComponent<Button>();
        ui->text = part("Text")->AddComponent<Text>();
        ui->needLevelText = part("NeedLevelText")->AddComponent<Text>();
        ui->titleText = part("Title")->AddComponent<Text>();
        ui->needLevelCircle = part("NeedLevelCircle");
        ui->noToolsNeeded = part("NoToolsNeeded");
        ui->needCraftItemCircleImg = part("CircleImg")->AddComponent<Image>();
        ui->needCraftItemIcon = part("Icon")->AddComponent<Image>();
        shared.uiPanelPrefab = panel;
        shared.fillerPanelPrefab = sc.CreateTemplateObject("FillerPanel");
        shared.resourcePanelPrefab = sc.CreateTemplateObject("ResourcePanel");

        GameObject* loot = sc.CreateTemplateObject("RubbleLoot");
        auto* l = loot->AddComponent<LootDestroyResource>();
        l->SOData = std::make_shared<ResourceProducerSO>();
        l->SOData->name = "RubbleLootSO";
        l->SOData->priority = 2;
        ProduceResource piece;
        piece.produceResourceType = ResourceType::buildingMaterial;
        piece.produceCount = 1;
        piece.maxProduceCount = 1;
        piece.produceTime = 0;
        piece.stopDistance = 0.8f;
        l->SOData->itemsList.push_back(piece);
        l->producerType = ResourceProducerType::loot;
        l->animationType = CollectAnimationType::PickUp;
        l->isEnable = true;
        // The pieces appear at y = 1 and are tossed by a force, so they need a body to fall and a
        // collider to come to rest on the ground, where survivors can reach them.
        loot->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        loot->AddComponent<Rigidbody>();
        // This entry ties buildingMaterial, the resource the heap holds, to the RubbleLoot
        // template.
        ResourceGOPrefab p;
        p.resourceType = ResourceType::buildingMaterial;
        p.gameObject = Ref<GameObject>(loot);
        shared.lootPrefabsList.push_back(p);
    }

    // Without a parent the object goes to the root of the scene. The parents used in this fixture
    // all stand at the origin, so a child's position reads the same in the world and relative to
    // its parent.
    GameObject* Object(const std::string& name, const Vector3& at, GameObject* parent = nullptr) {
        GameObject* go = engine->scene().CreateObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(at);
        return go;
    }
    // The tests take an empty string as success; otherwise the text shows up in the failed
    // assertion.
    std::string Act(const nlohmann::json& action) { return ActionRegistry::Global().Run(action, *engine); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // Steps the engine until done() holds and returns true on the first frame where it does, so
    // the caller sees the world before anything else happens. The limit is game time, not wall
    // time: 30 s is about 900 frames. With a limit of zero no frame runs and done() is asked once.
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double start = engine->time();
        while (engine->time() - start < seconds) {
            engine->Step();
            if (done()) return true;
        }
        return done();
    }
    int LootOnGround() const {
        int n = 0;
        // The RubbleLoot template carries the same component as the spawned pieces and must not be
        // counted. The bool adds 0 or 1.
        for (LootDestroyResource* l : engine->scene().FindObjectsOfType<LootDestroyResource>())
            n += !l->gameObject()->isTemplate();
        return n;
    }
    // The value is the amount stored, not the room left: the test expects 0 for the empty storage
    // with a capacity of 100, and 5 once the rubble is in.
    float Stock() { return storage->GetStorageFillingSpace(ResourceType::buildingMaterial); }
};

TEST_F(HeapToStorageTest, TapOpenAndTheSurvivorsBringTheHeapsRubbleIntoTheStorage) {
    EXPECT_FLOAT_EQ(Stock(), 0.0f);

    // the player taps the heap: the container panel opens with Open available
    ASSERT_EQ(Act({{"action", "tap"}, {"object", "World/RubbleHeap"}}), "");
    Frames(3);
    GameObject* panel = handler->lootContainerPanel.get();
    ASSERT_NE(panel, nullptr) << "the tap opened the container panel";
    // The handler refers to the container through its interface, so the heap is cast to that type
    // before the two are compared.
    EXPECT_EQ(handler->lootContainer.get(), static_cast<ILootContainer*>(heap));
    ASSERT_TRUE(panel->GetComponent<BigLootContainerUI>()->openButton->interactable);

    // Open: two survivors are sent to the open point
    ASSERT_EQ(Act({{"action", "press"}}), "");
    // No frame runs between the press and these checks: the opening begins and both survivors get
    // their orders within the press itself.
    EXPECT_TRUE(heap->IsInHackProcess());
    for (HumanCollector* h : survivors) EXPECT_EQ(h->collectorActionType, CollectorActionType::move);

    // they arrive and work on it together; it opens and spills five pieces of rubble
    ASSERT_TRUE(RunUntil([&] { return heap->unlockTimer.isTimerActive; }, 30.0)) << "a survivor reached the heap";
    ASSERT_TRUE(RunUntil([&] { return heap->IsHacked(); }, 30.0));
    // RunUntil stopped on the very frame the heap opened, so no survivor has had time to carry a
    // piece away.
    EXPECT_EQ(LootOnGround(), 5);
    EXPECT_FLOAT_EQ(heap->GetRemainResourceCount(ResourceType::buildingMaterial), 0.0f);
    Frames(3);
    EXPECT_FALSE(heap->gameObject()->activeSelf()) << "the emptied heap is gone";

    // released, the survivors fill the storage from the loot on the ground
    ASSERT_TRUE(RunUntil([&] { return Stock() >= 5.0f && LootOnGround() == 0; }, 120.0))
        << "stock " << Stock() << ", loot left " << LootOnGround();
    // One more second passes to show that the stock stays at 5 and nothing is delivered twice.
    Frames(30);
    EXPECT_FLOAT_EQ(Stock(), 5.0f) << "the storage rose by the heap's content";
    EXPECT_EQ(LootOnGround(), 0);
}

}  // namespace
}  // namespace ash::test
