// Main: the scene's craft items and storages, prices, capacities and tool yields.

#include <algorithm>
#include <cmath>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceProducerSO.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/tween/Tween.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

void Main::CollectSceneLists() {
    // Each list is emptied before it is refilled, so a repeated call does not double its entries.
    craftObjectsList.clear();
    if (Transform* folder = craftFolder.get()) {
        for (Transform* child : folder->children())
            for (ItemImprovement* item : child->gameObject()->GetComponentsInChildren<ItemImprovement>()) {
                craftObjectsList.emplace_back(item);
                item->OnAssemblingCompleteSendItem.Subscribe(this, &Main::OnAssemblingCompleteSendItem);
            }
    }
    storageList.clear();
    for (AbstractStorage* s : engine().scene().FindObjectsOfType<AbstractStorage>()) storageList.emplace_back(s);
    resourceCollectorsList.clear();
    for (AbstractResourceCollector* c : engine().scene().FindObjectsOfType<AbstractResourceCollector>())
        resourceCollectorsList.emplace_back(c);
}

void Main::DumpState(nlohmann::json& out) const {
    MainRefs::DumpState(out);
    out["sharedObjectsReadyList"] = sharedObjectsReadyList.size();
    out["barrierFired"] = barrierFired_;
    auto items = nlohmann::json::array();
    // References that no longer resolve are left out, here and in the two lists below, so a dumped
    // array can be shorter than the list it comes from.
    for (const auto& r : craftObjectsList)
        if (r) items.push_back(r->gameObject()->Path());
    out["craftObjectsList"] = items;
    auto storages = nlohmann::json::array();
    for (const auto& r : storageList)
        if (r) storages.push_back(r->gameObject()->Path());
    out["storageList"] = storages;
    auto collectors = nlohmann::json::array();
    for (const auto& r : resourceCollectorsList)
        if (r) collectors.push_back(r->gameObject()->Path());
    out["resourceCollectorsList"] = collectors;
}

// ---- storages and craft items ----

bool Main::HaveAnyStorageThisResource(ResourceType type, float count) {
    for (const auto& s : storageList)
        if (s && s->HaveStorageResource(type, count)) return true;
    return false;
}

// Picks the first storage in list order that accepts the type, whether or not it holds any of it
// now; HaveAnyStorageThisResource is the one that asks about the amount.
AbstractStorage* Main::GetStorageWithThisResource(ResourceType type) {
    for (const auto& s : storageList)
        if (s && s->CanStorageKeepThisResource(type)) return s.get();
    return nullptr;
}

ItemImprovement* Main::HaveCraftListThisItem(ResourceType type) { return GetCraftItemImprovement(type); }

ItemImprovement* Main::GetCraftItemImprovement(ResourceType type) {
    int i = GetCraftItemIndex(type);
    return i < 0 ? nullptr : craftObjectsList[static_cast<size_t>(i)].get();
}

// Finds the first item whose data crafts this type. Empty references are skipped but still
// counted, so the result is a valid index into craftObjectsList; -1 means none was found.
int Main::GetCraftItemIndex(ResourceType type) {
    for (size_t i = 0; i < craftObjectsList.size(); ++i) {
        ItemImprovement* item = craftObjectsList[i].get();
        if (!item) continue;
        auto data = item->GetSOData();
        if (data && data->GetCraftItem() == type) return static_cast<int>(i);
    }
    return -1;
}

ResourceType Main::GetResourceType(ItemImprovement* item) {
    if (!item) return ResourceType::none;
    auto data = item->GetSOData();
    return data ? data->GetCraftItem() : ResourceType::none;
}

// Compounds the base count once per level from 0 to currentLevel. With count 10, coef 1.5, no
// overrides, currentLevel 2, a multiplier of 1 and no hook, the steps give 10, 15 and 22.5, and
// the result is 23. Missing data, or a type the item does not need, costs 0.
float Main::GetCraftPrice(ResourceType type, const IScriptableObjectData* SOData, int currentLevel, ItemImprovement* item) {
    if (!SOData) return 0.0f;
    // need points into this local vector, so the vector has to live until the last use of the
    // pointer.
    const std::vector<NeedResource> needs = SOData->GetNeedResourceList();
    const NeedResource* need = nullptr;
    for (const auto& n : needs)
        if (n.collectablesItemCount.resourceType == type) {
            need = &n;
            break;
        }
    if (!need) return 0.0f;
    const CraftParameters& params = SOData->GetCraftParameters();
    float p = need->collectablesItemCount.count;
    float c = 1.0f;
    for (int i = 0; i <= currentLevel; ++i) {
        // The coefficient is set afresh at each level after the first, so an override acts on its
        // own level only. In the example above, an override of 2 for level 1 would give 20, 30 and
        // 45.
        if (i > 0) c = params.coef;
        for (const auto& o : params.coefOverridesList)
            if (o.forLevel == i + 1) {
                // forLevel counts from 1 while i counts from 0; the first matching override wins.
                c = o.coef;
                break;
            }
        p *= c;
    }
    ICountRecalculator* hook = priceRecalculator.get();
    // Rounding up comes last, after the multiplier and the hook, so fractions are not rounded at
    // every level.
    const float scaled = p * priceMultiplier;
    return std::ceil(hook ? hook->Recalculate(type, scaled, item) : scaled);
}

float Main::GetStorageCapacity(AbstractStorage* storage) { return storage ? storage->GetStorageCapacity() : 0.0f; }

// The first collector in the list speaks for all of them; if its reference is empty, the call
// fails even when later ones are alive. The capacity grows by one base amount per backpack level:
// base 5 at level 2 gives 15, and a level of 0 or no backpack item gives 5. Callers must handle
// the empty optional.
std::optional<float> Main::GetBackpackCapacity(ResourceType type) {
    AbstractResourceCollector* first = resourceCollectorsList.empty() ? nullptr : resourceCollectorsList.front().get();
    if (!first || !first->SOData) {
        Debug::LogError("GetBackpackCapacity: the first survivor of the scene has no designer data (asked for " +
                        std::string(ToString(type)) + ")");
        return std::nullopt;
    }
    for (const auto& prefs : first->SOData->levelCollectingList) {
        if (prefs.resourceType != type) continue;
        ItemImprovement* backPack = GetCraftItemImprovement(ResourceType::backPack);
        const int level = backPack ? backPack->level : 0;
        return prefs.capacity * static_cast<float>(level + 1);
    }
    Debug::LogError("Collector doesn't have this resource capacity: " + std::string(ToString(type)));
    return std::nullopt;
}

// The yield is the data's take count times the level, so 2 at level 3 gives 6. Level 0 is logged
// and yields 0, while a null tool yields 1.
float Main::HowMuchToolCanTake(ItemImprovement* tool) {
    if (!tool) return 1.0f;
    if (tool->level == 0) Debug::LogError(tool->gameObject()->name() + " level = 0");
    auto data = tool->GetSOData();
    const float take = data ? data->GetTakeResourceCount() : 0.0f;
    return take * static_cast<float>(tool->level);
}

// Either argument can stand in for the other: the type unknown is derived from the item, and a
// null item is looked up by type. Nothing happens unless the item is storable and its level is
// above 0.
void Main::AddItemToStorage(ItemImprovement* item, ResourceType craftType) {
    if (craftType == ResourceType::unknown) {
        if (!item) return;
        craftType = GetResourceType(item);
    }
    if (!item) item = GetCraftItemImprovement(craftType);
    if (!item || !item->IsIStorageItem() || item->level <= 0) return;
    AbstractStorage* storage = GetStorageWithThisResource(craftType);
    // A storage that already reports one unit ends the call, so calling again does not deliver the
    // item a second time.
    if (!storage || storage->HaveStorageResource(craftType, 1.0f)) return;
    storage->ReceiveResource(craftType, 1.0f, true);
}

void Main::CreateGhostCraftItem(ItemImprovement* item) {
    if (item) item->CreateGhost(ghostCraftItem.get());
}

// Returns enabled items in list order, each once. A null exclusion list excludes nothing. The
// pointers are not owned by the caller.
std::vector<ItemImprovement*> Main::GetEnableCraftItems(const std::vector<ItemImprovement*>* exeptItemsList) {
    std::vector<ItemImprovement*> out;
    for (const auto& ref : craftObjectsList) {
        ItemImprovement* item = ref.get();
        if (!item || !item->IsEnable()) continue;
        if (exeptItemsList && std::find(exeptItemsList->begin(), exeptItemsList->end(), item) != exeptItemsList->end())
            continue;
        if (std::find(out.begin(), out.end(), item) != out.end()) continue;
        out.push_back(item);
    }
    return out;
}

// Subscribers are told before the null check, so they have to cope with a null item.
void Main::OnAssemblingCompleteSendItem(ItemImprovement* item) {
    OnItemCrafted.Raise(item);
    if (!item) return;
    // a short squash: up to 1.2 in 0.1 s and back
    Tween::ScaleY(item->transform(), 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo);
    if (GameObject* effect = itemCraftedPSObj.get()) {
        GameObject* ps = engine().scene().Instantiate(effect, item->transform()->position(), Quaternion::identity());
        // The effect copy is scheduled for destruction as soon as it is made, so finished effects
        // do not pile up in the scene.
        if (ps) engine().scene().Destroy(ps, 1.0f);
    }
}

// The loop runs through the whole list, so the last entry of a matching type supplies the values.
// Without data or a match the result stays default-constructed. maxProduceCount comes from the
// requested count, not from the entry.
ProduceResource Main::ConvertCollectablesItemCountToProduceResource(const CollectablesItemCount& collectables,
                                                                    const ResourceProducerSO* SOData) {
    ProduceResource out;
    if (!SOData) return out;
    for (const auto& entry : SOData->itemsList) {
        if (entry.produceResourceType != collectables.resourceType) continue;
        out.produceResourceType = entry.produceResourceType;
        out.produceCount = entry.produceCount;
        out.needResource = entry.needResource;
        out.produceTime = entry.produceTime;
        out.stopDistance = entry.stopDistance;
        out.maxProduceCount = collectables.count;
    }
    return out;
}

}  // namespace ash
