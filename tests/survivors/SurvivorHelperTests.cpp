// The pieces a survivor's behaviour is made of, each on its own: the producer choice as a
// function of the survivor, the producers and the game context; the availability query
// that asks without acting; the skill arithmetic; and what the survivor shows.
#include "core/vocabulary/LootContainerSounds.h"
#include "producers/ProducerRegistry.h"
#include "producers/RecoverableResourceProducer.h"
#include "survivors/ProducerChoice.h"
#include "survivors/SurvivorLooks.h"
#include "survivors/SurvivorSpeeds.h"
#include "tests/survivors/SurvivorTestSupport.h"

namespace ash::test {
namespace {

std::string NameOf(AbstractResourceProducer* p) { return p ? p->gameObject()->name() : std::string("none"); }

TEST(ChooseProducer, PriorityBarReservationsStorageAndDistance) {
    struct Case {
        const char* name;
        float nearPriority, farPriority;
        bool farReservedByOther, nearReservedBySelf, fillingStorage;
        const char* expected;
    };
    // the survivor stands at the origin: Near at 3 m, Far at 8 m, the food storage's
    // dispenser (priority 1) at 5 m
    for (const Case& k : {
             Case{"higher priority beats distance", 1, 5, false, false, false, "Far"},
             Case{"a reserved higher one is passed over, the next free sets the bar", 1, 5, true, false, false, "Near"},
             Case{"its own reservation does not stop it", 5, 5, false, true, false, "Near"},
             Case{"equal priority: the nearest", 1, 1, false, false, false, "Near"},
             Case{"below 0 is never chosen", -1, -2, false, false, true, "none"},
             Case{"filling a storage leaves the storage out", 0.5f, 0.5f, false, false, true, "Near"},
             Case{"not filling: the storage competes on its priority", 0.5f, 0.5f, false, false, false, "FoodStoreDispenser"},
         }) {
        SCOPED_TRACE(k.name);
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
        HumanCollector* other = w.Survivor("Other", {-20, 0, 20});
        StuffStorage* store = w.Storage("FoodStore", ResourceType::foodStorage, {ResourceType::food}, {0, 0, -5});
        store->gameObject()->SetName("FoodStoreDispenser");
        auto* nearP = w.Producer("Near", {3, 0, 0}, ResourceType::food, 50, k.nearPriority);
        auto* farP = w.Producer("Far", {8, 0, 0}, ResourceType::food, 50, k.farPriority);
        w.Finish();
        store->ReceiveResource(ResourceType::food, 5, false);
        if (k.farReservedByOther) farP->reservedCollector = Ref<AbstractResourceCollector>(other);
        if (k.nearReservedBySelf) nearP->reservedCollector = Ref<AbstractResourceCollector>(s);
        // an assignment without a task is storage filling
        s->managerParams = std::make_shared<ResourceManagerParams>();
        if (!k.fillingStorage) s->managerParams->collectResourceTask = std::make_shared<CollectResourceTask>();

        const std::vector<AbstractResourceProducer*> all =
            w.engine->scene().FindObjectsOfType<AbstractResourceProducer>();
        EXPECT_EQ(NameOf(ChooseProducer(*s, ResourceType::food, all, w.main)), k.expected);
        EXPECT_EQ(MustSkipStorage(*s, w.main, ResourceType::food), k.fillingStorage);
    }
}

TEST(ChooseProducer, OnlyProducersOfTheTypeAndTheFirstOfEqualsWins) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
    w.Producer("Rubble", {1, 0, 0}, ResourceType::buildingMaterial, 50, 9);
    auto* first = w.Producer("FoodA", {0, 0, 4}, ResourceType::food, 50, 2);
    w.Producer("FoodB", {0, 0, -4}, ResourceType::food, 50, 2);
    auto* empty = w.Producer("Empty", {0, 0, 1}, ResourceType::food, 0, 2);
    w.Finish();
    const auto all = w.engine->scene().FindObjectsOfType<AbstractResourceProducer>();
    EXPECT_EQ(ChooseProducer(*s, ResourceType::food, all, w.main), first);
    EXPECT_NE(ChooseProducer(*s, ResourceType::food, all, w.main), empty);
    EXPECT_EQ(ChooseProducer(*s, ResourceType::parts, all, w.main), nullptr);
}

// The registry answers what the scene search answers, in its order, less the heaps that
// have no output of the type: a producer added to an older object comes before those of
// newer objects, and deactivated or destroyed ones drop out.
TEST(ProducerRegistry, ListsTheSceneSearchInItsOrder) {
    SurvivorWorld w;
    GameObject* older = w.Object("Older", {5, 0, 5});
    w.Producer<RecoverableResourceProducer>("HeapFood", {1, 0, 0}, ResourceType::food, 50);
    w.Producer("AnyKind", {2, 0, 0}, ResourceType::parts, 50);
    auto* heapParts = w.Producer<RecoverableResourceProducer>("HeapParts", {3, 0, 0}, ResourceType::parts, 50);
    auto* hidden = w.Producer<RecoverableResourceProducer>("Hidden", {4, 0, 0}, ResourceType::food, 50);
    auto* gone = w.Producer("Gone", {6, 0, 0}, ResourceType::food, 50);
    w.Finish();
    auto* late = older->AddComponent<RecoverableResourceProducer>();
    late->SOData = heapParts->SOData;
    w.Producer("Newest", {7, 0, 0}, ResourceType::food, 50);
    hidden->gameObject()->SetActive(false);
    w.engine->scene().Destroy(gone->gameObject());
    w.engine->Step();

    const auto names = [](const std::vector<AbstractResourceProducer*>& ps) {
        std::vector<std::string> out;
        for (const AbstractResourceProducer* p : ps) out.push_back(p->gameObject()->name());
        return out;
    };
    ProducerRegistry& registry = ProducerRegistry::Of(*w.engine);
    // Older's heap (parts only) is left out of food and stands first for parts
    EXPECT_EQ(names(registry.ProducersFor(ResourceType::food)), (std::vector<std::string>{"HeapFood", "AnyKind", "Newest"}));
    EXPECT_EQ(names(registry.ProducersFor(ResourceType::parts)),
              (std::vector<std::string>{"Older", "AnyKind", "HeapParts", "Newest"}));
    // every type together is the scene search
    EXPECT_EQ(names(w.engine->scene().FindObjectsOfType<AbstractResourceProducer>()), (std::vector<std::string>{"Older", "HeapFood", "AnyKind", "HeapParts", "Newest"}));

    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(names(registry.ProducersFor(ResourceType::food)),
              (std::vector<std::string>{"HeapFood", "AnyKind", "Hidden", "Newest"}));
}

TEST(ProducerAvailability, TheQueryAsksAndOnlyTheCheckActs) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
    auto* p = w.Producer("Tree", {3, 0, 0}, ResourceType::parts, 50);
    w.Finish();
    s->resourceProducer = Ref<AbstractResourceProducer>(p);
    s->requiredItemCount = std::make_shared<CollectablesItemCount>(ResourceType::parts, 2.0f);
    s->collectorActionType = CollectorActionType::collect;
    Animator* an = s->animator.get();
    ASSERT_NE(an, nullptr);
    EXPECT_TRUE(s->IsResourceProducerAvailable());

    p->isEnable = false;
    an->SetBool("Chop", true);
    EXPECT_FALSE(s->IsResourceProducerAvailable());
    EXPECT_FALSE(s->IsInvoking("LetsCollectIt"));
    EXPECT_TRUE(an->GetBool("Chop"));

    EXPECT_FALSE(s->CheckProducerOrSearchAgain());
    EXPECT_TRUE(s->IsInvoking("LetsCollectIt"));
    EXPECT_FALSE(an->GetBool("Chop"));

    // unloading: not available, and no reason to search
    s->CancelInvoke("LetsCollectIt");
    p->isEnable = true;
    s->collectorActionType = CollectorActionType::unload;
    an->SetBool("Chop", true);
    EXPECT_FALSE(s->CheckProducerOrSearchAgain());
    EXPECT_FALSE(s->IsInvoking("LetsCollectIt"));
    EXPECT_TRUE(an->GetBool("Chop"));

    // a producer that cannot give the entry's type fails the query
    s->collectorActionType = CollectorActionType::collect;
    s->requiredItemCount = std::make_shared<CollectablesItemCount>(ResourceType::food, 2.0f);
    EXPECT_FALSE(s->IsResourceProducerAvailable());
}

TEST(SurvivorSpeeds, SkillsAndTheGlobalFactor) {
    struct Case {
        float mult, maxSpeed, levelCount, level;
        float agent, animation;
    };
    for (const Case& k : {Case{1, 2, 5, 5, 5.5f, 3.0f}, Case{2, 2, 5, 5, 7.5f, 6.0f}, Case{1, 2, 5, 0, 3.5f, 1.0f},
                          Case{1, 2, 5, 9, 5.5f, 3.0f},  // above the top level counts as the top
                          Case{1, 2, 5, -3, 3.5f, 1.0f}, Case{0.5f, 2, 4, 2, 5.0f, 1.0f}}) {
        const float bonus = survivor_speed::SkillBonus(k.maxSpeed, k.levelCount, k.level);
        EXPECT_FLOAT_EQ(survivor_speed::AgentSpeed(k.mult, bonus), k.agent) << k.mult << " " << k.level;
        EXPECT_FLOAT_EQ(survivor_speed::AnimationSpeed(k.mult, bonus), k.animation) << k.mult << " " << k.level;
    }
    EXPECT_FLOAT_EQ(survivor_speed::CraftTime(10, 5, 2), 6.0f);
    EXPECT_FLOAT_EQ(survivor_speed::CraftTime(10, 5, 7), 0.0f);
    EXPECT_FLOAT_EQ(survivor_speed::CraftTime(10, 5, -1), 10.0f);
}

TEST(SurvivorLooks, ToolBackpackAndSounds) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
    w.Finish();
    Transform* bag = s->backpack.get();
    auto shown = [](Transform* folder) {
        std::vector<std::string> names;
        for (Transform* c : folder->children())
            if (c->gameObject()->activeSelf()) names.push_back(c->gameObject()->name());
        return names;
    };
    survivor_looks::HideBackpackLoad(bag);
    survivor_looks::ShowBackpackLoad(bag, ResourceType::buildingMaterial, 2.9f);
    EXPECT_EQ(shown(bag), (std::vector<std::string>{"BuildingMaterial_1", "BuildingMaterial_2"}));
    survivor_looks::ShowBackpackLoad(bag, ResourceType::buildingMaterial, 7.0f);  // at most all of them
    EXPECT_EQ(shown(bag).size(), 3u);
    survivor_looks::HideBackpackLoad(bag);
    survivor_looks::ShowBackpackLoad(bag, ResourceType::fuel, 5.0f);  // fuel is not shown
    EXPECT_TRUE(shown(bag).empty());

    Transform* tools = s->toolsFolder.get();
    survivor_looks::ShowTool(tools, ResourceType::axe);
    EXPECT_EQ(shown(tools), (std::vector<std::string>{"axe"}));
    survivor_looks::ShowTool(tools, ResourceType::shovel);  // no model: every tool hidden
    EXPECT_TRUE(shown(tools).empty());

    EXPECT_EQ(survivor_looks::ToolSound(ResourceType::axe), SoundType::chopWood);
    EXPECT_EQ(survivor_looks::ToolSound(ResourceType::pickaxe), SoundType::chopStone);
    EXPECT_EQ(survivor_looks::ToolSound(ResourceType::bat), SoundType::kickZombie);
    EXPECT_EQ(survivor_looks::ToolSound(ResourceType::crowbar), SoundType::none);
}

TEST(LootContainerSounds, RolesFollowTheDesignerList) {
    using S = SoundType;
    const LootContainerSounds none = LootContainerSounds::FromList({});
    EXPECT_FALSE(none.openingLoop || none.opened || none.lootingLoop);
    const LootContainerSounds two = LootContainerSounds::FromList({S::openingCar, S::openCarFinished});
    EXPECT_EQ(two.openingLoop, S::openingCar);
    EXPECT_EQ(two.opened, S::openCarFinished);
    EXPECT_FALSE(two.lootingLoop);
    const LootContainerSounds all =
        LootContainerSounds::FromList({S::openingHeap, S::openHeapFinished, S::containerLooting, S::clickBtn});
    EXPECT_EQ(all.openingLoop, S::openingHeap);
    EXPECT_EQ(all.opened, S::openHeapFinished);
    EXPECT_EQ(all.lootingLoop, S::containerLooting);
}

}  // namespace
}  // namespace ash::test
