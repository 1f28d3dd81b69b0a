// Nothing is lost across a restart: the demo level is played with its script and the app
// is sent to the background at telling moments (a survivor carrying, an item being
// assembled, loot on the ground); started again from the file, every unit of every
// resource is where the save keeps it (storages and items' received lists, backpacks
// delivered to the storages, what producers still hold) and every level is kept.
#include "PersistenceTestSupport.h"

#include <functional>
#include <map>

#include "content/Script.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/StorageResourceProducer.h"
#include "expeditions/AirdropResource.h"

namespace ash::test {
namespace {

using Amounts = std::map<ResourceType, double>;

/// What the game holds, per type: received lists, and what producers (other than the
/// storages' own dispensers, whose stock is the storage's) still hold.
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

std::map<std::string, int> Levels(Engine& e) {
    std::map<std::string, int> l;
    for (ItemImprovement* it : e.scene().FindObjectsOfType<ItemImprovement>(true)) l[it->id] = it->level;
    return l;
}

struct Moment {
    const char* name;
    const char* script;  ///< in data/demo
    std::function<bool(Engine&)> reached;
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

TEST(RestartAccounting, EveryResourceAndLevelIsKeptAcrossARestart) {
    const Moment moments[] = {
        {"a survivor carrying", "level1.script.json", SurvivorCarries},
        {"an item assembling", "level1.play.json", ItemAssembling},
        {"loot on the ground", "level1.script.json", LootOnTheGround},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        TempDataDir dir("accounting");
        nlohmann::json doc = DemoLevel();
        SetRootActive(doc, "Outskirts", true);
        Amounts before;
        std::map<std::string, int> levelsBefore;
        {
            auto e = StartApp(dir.path, doc, 7);
            Script script = Script::Load(kDemo / m.script);
            bool hit = false;
            while (e->frameTime() < 150 && !hit) {
                e->Step();
                script.RunDue(*e, e->frameTime());
                hit = e->frameTime() > 16 && m.reached(*e);
            }
            ASSERT_TRUE(hit) << "the moment never came";
            e->SetFocus(false);
            ASSERT_GE(SavingOf(*e)->writeCount(), 1);
            before = Held(*e);
            SavingOf(*e)->savingData->backpackCollectedResources->ForEach(
                [&](const ResourceType& t, const float& v) { before[t] += v; });
            levelsBefore = Levels(*e);
        }
        auto e = StartApp(dir.path, doc, 7);
        e->Step();  // the first frame delivers the backpacks
        const Amounts after = Held(*e);
        EXPECT_EQ(Levels(*e), levelsBefore);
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
