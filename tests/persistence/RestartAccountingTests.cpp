// Nothing is lost across a restart: the demo level is played with its script and the app
// is sent to the background at telling moments (a survivor carrying, an item being
// assembled, loot on the ground, a truck away on an expedition, a load waiting on a truck,
// a golden crate on the ground); started again from the file, every unit of every
// resource is where the save keeps it (storages and items' received lists, backpacks
// delivered to the storages, what producers, truck loads and golden crates still hold),
// every level is kept and the trucks carry the same passengers.
#include "PersistenceTestSupport.h"

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "content/Script.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/StorageResourceProducer.h"
#include "craft/HumanCraft.h"
#include "expeditions/AirdropResource.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/GoldenAirdropDelivery.h"
#include "expeditions/GoldenAirdropResource.h"
#include "ads/AdsHandler.h"

namespace ash::test {
namespace {

using Amounts = std::map<ResourceType, double>;

/// What the game holds, per type: received lists, and what producers (other than the
/// storages' own dispensers, whose stock is the storage's) still hold: truck loads and
/// golden crates included.
Amounts Held(Engine& e) {
    Amounts a;
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true))
        for (const auto& c : it->collectedList) a[c.resourceType] += c.count;
    for (AbstractResourceProducer* p : e.scene().FindObjectsOfType<AbstractResourceProducer>(true)) {
        if (dynamic_cast<StorageResourceProducer*>(p) || !p->SOData) continue;
        // a simple (not golden) airdrop crate has no save record: the game does not keep it
        if (dynamic_cast<AirdropResource*>(p)) continue;
        std::set<ResourceType> types;
        for (const auto& out : p->SOData->itemsList) types.insert(out.produceResourceType);
        for (ResourceType t : types) a[t] += p->GetRemainResourceCount(t);
    }
    return a;
}

/// Every craft item's level, and the survivors' skill levels.
std::map<std::string, int> Levels(Engine& e) {
    std::map<std::string, int> l;
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true)) l[it->id] = it->level;
    if (auto* human = dynamic_cast<HumanCraft*>(MainOf(e)->GetCraftItemImprovement(ResourceType::human))) {
        const CollectorCraftData& s = *human->collectorCraftData;
        l["skill movement"] = s.movementLevel;
        l["skill craft"] = s.craftLevel;
        l["skill looting"] = s.lootingLevel;
        l["skill expedition"] = s.expeditionLevel;
    }
    return l;
}

/// Per truck: its journey state, its passengers' record ids in boarding order and the
/// load it carries ("type count" per entry, and whether it is released).
std::map<std::string, std::string> Trucks(Engine& e) {
    std::map<std::string, std::string> out;
    ExpeditionTransportManager* m = ExpeditionTransportManager::shared(e);
    if (!m) return out;
    for (AbstractTransport* t : m->GetTransportList()) {
        std::ostringstream d;
        d << "state " << t->stateIndex << "; passengers";
        for (const auto& c : t->GetCollectorsList())
            if (c && c->collectorData && c->collectorData->id) d << ' ' << *c->collectorData->id;
        if (AbstractResourceProducer* load = t->GetLoad()) {
            d << "; load" << (load->isEnable ? " released" : "");
            if (auto* ext = dynamic_cast<IResourceProducerExtention*>(load))
                for (const CollectablesItemCount& c : ext->GetResourceList()) d << ' ' << ToString(c.resourceType) << ' ' << c.count;
        }
        out[t->id] = d.str();
    }
    return out;
}

/// The record ids of the survivors the save keeps.
std::multiset<std::string> Survivors(Engine& e) {
    std::multiset<std::string> ids;
    for (const auto& r : MainOf(e)->resourceCollectorsList)
        if (r && r->isNeedSave) ids.insert(r->collectorData && r->collectorData->id ? *r->collectorData->id : "(none)");
    return ids;
}

std::vector<GoldenAirdropResource*> GoldenCrates(Engine& e) {
    return e.scene().FindObjectsOfType<GoldenAirdropResource>(true);
}

struct Moment {
    const char* name;
    const char* script;  ///< in data/demo
    std::function<bool(Engine&)> reached;
    bool goldenOrder = false;  ///< a golden food crate is ordered at 17 s
};

bool SurvivorCarries(Engine& e) {
    for (const auto& r : MainOf(e)->resourceCollectorsList)
        if (r && r->backpackCollectedCount > 0.5f) return true;
    return false;
}

bool ItemAssembling(Engine& e) {
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>())
        if (it->craftTimer.isTimerActive && it->level < 5) return true;
    return false;
}

bool LootOnTheGround(Engine& e) {
    for (AbstractResourceProducer* p : e.scene().FindObjectsOfType<AbstractResourceProducer>())
        if (auto* d = dynamic_cast<IResourceProducerExtention*>(p); d && d->GetProducerType() == ResourceProducerType::loot)
            return SurvivorCarries(e);  // and a survivor on its way with a load
    return false;
}

/// A truck out at the expedition with its crew, the expedition's clock running.
bool TruckAway(Engine& e) {
    ExpeditionTransportManager* m = ExpeditionTransportManager::shared(e);
    if (!m || !m->expeditionTimer.isTimerActive) return false;
    for (AbstractTransport* t : m->GetTransportList())
        if (t->stateIndex == 2.0f && t->PassengersCount() > 0) return true;
    return false;
}

/// A truck back home with its load not yet released.
bool LoadWaitingOnATruck(Engine& e) {
    ExpeditionTransportManager* m = ExpeditionTransportManager::shared(e);
    if (!m) return false;
    for (AbstractTransport* t : m->GetTransportList())
        if (AbstractResourceProducer* load = t->GetLoad(); t->stateIndex == 0.0f && load && !load->isEnable) return true;
    return false;
}

/// The golden crate has landed, survivors have taken from it and it still holds some.
bool GoldenCrateTakenFrom(Engine& e) {
    for (GoldenAirdropResource* g : GoldenCrates(e))
        if (g->IsLanded() && g->count > 0.5f && g->count < g->maxCount - 0.5f) return SurvivorCarries(e);
    return false;
}

/// The demo level with a golden food crate template, as the airdrop choice panel orders it.
nlohmann::json DemoLevelWithGoldenFood() {
    nlohmann::json doc = DemoLevel();
    SetRootActive(doc, "Outskirts", true);
    doc["templates"].push_back(nlohmann::json::parse(R"({"name": "GoldenFoodAirdrop", "layer": 6, "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Rigidbody", "fields": {"mass": 5}},
        {"type": "GoldenAirdropResource", "fields": {"SOData": "AirdropSO", "animationType": "PickUp", "isEnable": false,
         "id": "0", "resourceType": "food", "maxCount": 30}}]})"));
    for (auto& o : doc["objects"])
        if (o["name"] == "Managers")
            for (auto& c : o["components"])
                if (c["type"] == "SharedObjects")
                    c["fields"]["goldenAirdropPrefabsList"] = {
                        {{"resourceType", "food"}, {"gameObject", "template:GoldenFoodAirdrop"}}};
    return doc;
}

TEST(RestartAccounting, EveryResourceAndLevelIsKeptAcrossARestart) {
    const Moment moments[] = {
        {"a survivor carrying", "level1.script.json", SurvivorCarries},
        {"an item assembling", "level1.play.json", ItemAssembling},
        {"loot on the ground", "level1.script.json", LootOnTheGround},
        {"a truck away", "level1.play.json", TruckAway},
        {"a load waiting on a truck", "level1.play.json", LoadWaitingOnATruck},
        {"a golden crate on the ground", "level1.script.json", GoldenCrateTakenFrom, true},
    };
    const nlohmann::json doc = DemoLevelWithGoldenFood();
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        TempDataDir dir("accounting");
        Amounts before;
        std::map<std::string, int> levelsBefore;
        std::map<std::string, std::string> trucksBefore;
        std::multiset<std::string> survivorsBefore;
        std::vector<std::pair<ResourceType, Vector3>> goldenBefore;
        {
            auto e = StartApp(dir.path, doc, 7);
            Script script = Script::Load(kDemo / m.script);
            bool hit = false, ordered = !m.goldenOrder;
            while (e->frameTime() < 150 && !hit) {
                e->Step();
                script.RunDue(*e, e->frameTime());
                if (!ordered && e->frameTime() >= 17) {
                    GoldenAirdropDelivery::Start(*AdsHandler::shared(*e), ResourceType::food, 30, nullptr);
                    ordered = true;
                }
                hit = e->frameTime() > 16 && m.reached(*e);
            }
            ASSERT_TRUE(hit) << "the moment never came";
            // the app goes to the background, then quits (within 5 s of that save: no second write)
            e->SetFocus(false);
            e->Quit();
            ASSERT_GE(SavingOf(*e)->writeCount(), 1);
            before = Held(*e);
            SavingOf(*e)->savingData->backpackCollectedResources->ForEach(
                [&](const ResourceType& t, const float& v) { before[t] += v; });
            levelsBefore = Levels(*e);
            trucksBefore = Trucks(*e);
            survivorsBefore = Survivors(*e);
            for (GoldenAirdropResource* g : GoldenCrates(*e)) goldenBefore.emplace_back(g->resourceType, g->transform()->position());
        }
        auto e = StartApp(dir.path, doc, 7);
        e->Step();  // the first frame delivers the backpacks
        const Amounts after = Held(*e);
        EXPECT_EQ(Levels(*e), levelsBefore);
        EXPECT_EQ(Trucks(*e), trucksBefore);
        EXPECT_EQ(Survivors(*e), survivorsBefore);
        // each golden crate back where it lay (its content is counted with the producers)
        const std::vector<GoldenAirdropResource*> golden = GoldenCrates(*e);
        ASSERT_EQ(golden.size(), goldenBefore.size());
        for (size_t i = 0; i < golden.size(); ++i) {
            EXPECT_EQ(golden[i]->resourceType, goldenBefore[i].first);
            EXPECT_LT(Vector3::Distance(golden[i]->transform()->position(), goldenBefore[i].second), 0.1f);
        }
        for (const auto& [type, amount] : before)
            EXPECT_NEAR(after.count(type) ? after.at(type) : 0.0, amount, 1e-3 + 1e-5 * amount) << ToString(type);
        for (const auto& [type, amount] : after) {
            if (!before.count(type)) {
                EXPECT_NEAR(amount, 0.0, 1e-3) << ToString(type);
            }
        }
    }
}

}  // namespace
}  // namespace ash::test
