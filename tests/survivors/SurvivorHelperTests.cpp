// The pieces a survivor's behaviour is made of, each on its own: the producer choice as a
// function of the survivor, the producers and the game context; the availability query
// that asks without acting; the skill arithmetic; and what the survivor shows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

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

// The choice walks the registry's list once; the rule read plainly: the scene's active
// producers that can give the type, less the first storage when filling one, ordered by
// priority (stable), reserved ones passed over, the first free one's priority the bar, the
// nearest at the bar. Both must agree over mixed scenes: kinds that are asked and kinds
// that are passed over, ties in priority and distance, reservations, spent, switched-off,
// hidden and dying producers.
AbstractResourceProducer* PlainChoice(const HumanCollector& s, ResourceType type, Main* main, Scene& scene) {
    std::vector<AbstractResourceProducer*> candidates;
    for (AbstractResourceProducer* p : scene.FindObjectsOfType<AbstractResourceProducer>())
        if (p->CanProduce(type)) candidates.push_back(p);
    if (MustSkipStorage(s, main, type)) {
        const auto storage = std::find_if(candidates.begin(), candidates.end(),
                                          [](AbstractResourceProducer* p) { return p->GetComponent<AbstractStorage>(); });
        if (storage != candidates.end()) candidates.erase(storage);
    }
    const auto priority = [](const AbstractResourceProducer* p) { return p->SOData->priority; };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const auto* a, const auto* b) { return priority(a) > priority(b); });
    std::vector<AbstractResourceProducer*> kept;
    std::optional<float> bar;
    for (AbstractResourceProducer* p : candidates) {
        const AbstractResourceCollector* holder = p->reservedCollector.get();
        if (holder && holder != &s) continue;
        if (!bar) bar = priority(p);
        if (priority(p) == *bar) kept.push_back(p);
    }
    if (!bar || *bar < 0.0f) return nullptr;
    AbstractResourceProducer* nearest = nullptr;
    float best = 0.0f;
    for (AbstractResourceProducer* p : kept) {
        const float d = Vector3::Distance(s.transform()->position(), p->transform()->position());
        if (!nearest || d < best) {
            nearest = p;
            best = d;
        }
    }
    return nearest;
}

TEST(ChooseProducer, OneWalkOverTheRegistryMatchesThePlainRule) {
    std::mt19937 rng(19);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // few places and priorities, so that ties in both are common
    const float places[] = {-4, -2, 2, 4};
    const float priorities[] = {-1, 0, 1, 1, 2, 2};
    int chosenSome = 0;
    for (int scene = 0; scene < 60; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        SurvivorWorld w;
        HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
        HumanCollector* other = w.Survivor("Other", {30, 0, 30});
        if (pick(2)) w.Storage("FoodStore", ResourceType::foodStorage, {ResourceType::food}, {0, 0, -6});
        struct Made {
            AbstractResourceProducer* p;
            int fate;  // 0 as made, 1 reserved by the other, 2 reserved by itself, 3 switched off, 4 hidden, 5 dying
        };
        std::vector<Made> made;
        const int count = 3 + pick(8);
        for (int i = 0; i < count; ++i) {
            const Vector3 at{places[pick(4)], 0, places[pick(4)]};
            const std::string name = "P" + std::to_string(i);
            const float priority = priorities[pick(6)];
            const float max = pick(5) == 0 ? 0.0f : 10.0f;  // some spent
            const ResourceType type = pick(4) == 0 ? ResourceType::parts : ResourceType::food;
            AbstractResourceProducer* p =
                pick(2) ? static_cast<AbstractResourceProducer*>(w.Producer<RecoverableResourceProducer>(name, at, type, max, priority))
                        : w.Producer(name, at, type, max, priority);
            made.push_back({p, pick(3) == 0 ? 1 + pick(5) : 0});
        }
        w.Finish();
        for (StuffStorage* st : w.engine->scene().FindObjectsOfType<StuffStorage>()) st->ReceiveResource(ResourceType::food, 5, false);
        for (const Made& m : made) switch (m.fate) {
                case 1: m.p->reservedCollector = Ref<AbstractResourceCollector>(other); break;
                case 2: m.p->reservedCollector = Ref<AbstractResourceCollector>(s); break;
                case 3: m.p->isEnable = false; break;
                case 4: m.p->gameObject()->SetActive(false); break;
                case 5: w.engine->scene().Destroy(m.p->gameObject()); break;
                default: break;
            }
        s->managerParams = std::make_shared<ResourceManagerParams>();
        if (pick(2)) s->managerParams->collectResourceTask = std::make_shared<CollectResourceTask>();  // else filling a storage

        for (ResourceType type : {ResourceType::food, ResourceType::parts}) {
            AbstractResourceProducer* want = PlainChoice(*s, type, w.main, w.engine->scene());
            EXPECT_EQ(NameOf(ChooseProducer(*s, type, ProducerRegistry::Of(*w.engine).RegisteredFor(type), w.main)),
                      NameOf(want));
            chosenSome += want != nullptr;
        }
    }
    EXPECT_GT(chosenSome, 30);  // the table is not all empty choices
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

// A survivor at its work turns towards its target by at most 6 degrees a step; a survivor
// that already faces it meets the same pose again and again, and the turn it worked out
// last is set again. Whatever moves between two steps (the target, the survivor, its
// parent, its scale) the rotation is, bit for bit, what the plain turn gives.
TEST(SurvivorTurning, EveryStepIsThePlainTurnWhateverMovesBetween) {
    SurvivorWorld w;
    HumanCollector* s = w.Survivor("Worker", {0, 0, 0});
    GameObject* target = w.Object("Target", {3, 0, 4});
    w.Finish();
    s->agentTarget = Ref<Transform>(target->transform());
    Transform* self = s->transform();
    Transform* folder = self->parent();
    ASSERT_NE(folder, nullptr);
    const auto plainTurn = [&]() {
        const Vector3 local = self->InverseTransformPoint(target->transform()->position());
        if (local.x == 0.0f && local.z == 0.0f) return self->rotation();
        const float angle = std::clamp(std::atan2(local.x, local.z) * 57.29578f, -6.0f, 6.0f);
        const Quaternion q = self->rotation() * Quaternion::Euler(0.0f, angle, 0.0f);
        Transform* parent = self->parent();
        return parent ? (parent->rotation().Inverse() * q).Normalized() : q.Normalized();
    };
    const auto sameBits = [](const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const std::vector<std::pair<const char*, std::function<void()>>> script = {
        {"turning", [] {}},
        {"the target moves", [&] { target->transform()->SetPosition({-5, 0, 1}); }},
        {"the survivor steps aside", [&] { self->SetPosition({0.5f, 0, -0.25f}); }},
        {"its parent moves", [&] { folder->SetPosition(folder->position() + Vector3(0.25f, 0, 0)); }},
        {"its parent turns", [&] { folder->SetRotation(Quaternion::Euler(0, 30, 0)); }},
        {"its scale changes", [&] { self->SetLocalScale({1, 1, -1}); }},
        {"the target straight above", [&] { target->transform()->SetPosition(self->position() + Vector3(0, 2, 0)); }},
        {"the target back in front", [&] { target->transform()->SetPosition({-5, 0, 1}); }},
        {"a new parent", [&] { self->SetParent(nullptr); }},
    };
    int steady = 0;
    for (const auto& [what, change] : script) {
        SCOPED_TRACE(what);
        change();
        // long enough to face the target and stand there
        for (int step = 0; step < 80; ++step) {
            const Quaternion before = self->localRotation();
            const Quaternion want = plainTurn();
            s->ObjectFinishTurning();
            ASSERT_TRUE(sameBits(self->localRotation(), want)) << "step " << step;
            if (sameBits(before, want)) ++steady;
        }
    }
    EXPECT_GT(steady, 0);  // the survivor did come to face its target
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
