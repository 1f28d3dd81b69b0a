/*
 * Keeps a stock per resource type and answers how much of it is there, free or available. The
 * stock is the collected list of the craft item base; reservations sit in a map of their own,
 * which ReserveResource and ReleaseReservedResources change without touching the stock. Completing
 * a level pays its price out of the stock and then redraws the props, so the rest of the stock
 * carries over.
 */
#include "craft/AbstractStorage.h"

#include <cmath>

#include "core/vocabulary/IProducerControl.h"
#include "platform/log/DebugLog.h"

namespace ash {

// The pointer is copied, not the asset, so both storages read the same SOData.
AbstractStorage::AbstractStorage(const AbstractStorage& o)
    : ItemImprovement(o), IStorage(o), resourceTypeList(o.resourceTypeList), SOData(o.SOData) {}

// ---- queries ----

bool AbstractStorage::CanStorageKeepThisResource(ResourceType type) const {
    for (ResourceType t : resourceTypeList)
        if (t == type) return true;
    return false;
}

bool AbstractStorage::HaveStorageResource(ResourceType type, float count) const {
    const CollectablesItemCount* e = FindEntry(type);
    // The whole stock is checked before the reservation, so a reservation released below 0 cannot
    // make more available than there is.
    if (!e || e->count < count) return false;
    auto it = reservedResourcePair.find(type);
    // With 10 in stock and 4 reserved, a request for 6 passes and one for 7 fails.
    if (it != reservedResourcePair.end() && e->count - it->second < count) return false;
    return true;
}

float AbstractStorage::GetStorageFreeSpace(ResourceType type) const {
    if (!IsEnable()) return 0.0f;
    // Reserved units still lie in the stock and take up space: capacity 100 with 30 in stock, 10
    // of them reserved, leaves 70.
    return GetStorageCapacity() - GetAlreadyCollectedResource(type);
}

float AbstractStorage::GetStorageFillingSpace(ResourceType type) const { return GetAlreadyCollectedResource(type); }

float AbstractStorage::GetStorageCapacity() const {
    if (!SOData) return 0.0f;
    // With 50 per level, level 3 holds 150 of each kept type and level 0 holds none.
    return SOData->capacity * static_cast<float>(level);
}

// ---- changes ----

void AbstractStorage::TakeStorageResource(ResourceType type, float count) {
    // Spend first, so that an override drawing from the stock sees the reduced amount.
    SpendResource(type, count);
    UpdateVisualStorageResourceCount(type);
}

// A type without an entry starts at 0, so the first reservation creates it.
void AbstractStorage::ReserveResource(ResourceType type, float count) { reservedResourcePair[type] += count; }

void AbstractStorage::ReleaseReservedResources(ResourceType type, float count) {
    auto it = reservedResourcePair.find(type);
    if (it != reservedResourcePair.end()) it->second -= count;
}

// ---- shared by the prop-showing storages ----

void AbstractStorage::EnableProducer() {
    if (!gameObject()) return;
    if (auto* producer = gameObject()->GetComponent<IProducerControl>()) producer->SetEnable(true);
}

void AbstractStorage::CompleteLevelKeepingStock(Ref<GameObject>& storageItemsFolder,
                                                const std::vector<Ref<GameObject>>& resourceFoldersList, bool redrawGolden) {
    if (level > 0) {
        if (!resourceFoldersList.empty()) {
            // The old set is hidden before the next one is looked up, so it does not stay on show
            // when the new level has none.
            if (GameObject* shown = storageItemsFolder.get()) shown->SetActive(false);
            // Sets are stored from level 1 on: level 1 uses index 0, level 3 index 2.
            const size_t index = static_cast<size_t>(level - 1);
            if (index < resourceFoldersList.size()) {
                storageItemsFolder = resourceFoldersList[index];
                if (GameObject* next = storageItemsFolder.get()) next->SetActive(true);
            } else {
                // the designer gave fewer prop sets than levels: keep showing nothing
                // rather than a set that belongs to another level
                storageItemsFolder.reset();
                Debug::LogError(gameObject()->name() + ": no prop set for level " + std::to_string(level));
            }
        }
        // The level has already been raised at this point, so the price is that of level - 1:
        // reaching level 3 charges the requirements whose fromLevel is at most 2.
        if (SOData) {
            // the level just finished is paid out of the stock, which otherwise stays
            for (const NeedResource& need : SOData->needForCraftList)
                if (need.fromLevel <= level - 1) SpendResource(need, level - 1, SOData.get());
        }
        // Runs after the payment so that the props show what is left of the stock.
        if (storageItemsFolder) {
            for (ResourceType t : resourceTypeList) {
                if (!redrawGolden && std::string_view(ToString(t)).find("golden") != std::string_view::npos) continue;
                UpdateVisualStorageResourceCount(t);
            }
        }
    } else {
        ItemImprovement::OnAssemblingCompleteProcedure();
    }
    EnableProducer();
}

void AbstractStorage::ShowPropsByName(const std::vector<GameObject*>& props, ResourceType type, float filling) {
    const std::string_view name = ToString(type);
    // Only whole units count: a filling of 2.7 shows the first two matching props, one below 1
    // shows none.
    const float shown = std::floor(filling);
    int k = 0;
    for (GameObject* prop : props) {
        // Props of other types are left as they are, so one list can serve several types.
        if (!prop || prop->name().find(name) == std::string::npos) continue;
        prop->SetActive(false);
        if (shown > static_cast<float>(k)) {
            prop->SetActive(true);
            ++k;
        }
    }
}

// ---- dump ----

void AbstractStorage::DumpState(nlohmann::json& out) const {
    ItemImprovement::DumpState(out);
    nlohmann::json kept = nlohmann::json::array();
    nlohmann::json free = nlohmann::json::object();
    nlohmann::json filling = nlohmann::json::object();
    for (ResourceType t : resourceTypeList) {
        const std::string key(ToString(t));
        kept.push_back(key);
        // Free space and filling come from virtual methods, so an override shows up in the dump,
        // while the stock is read straight from the list.
        free[key] = GetStorageFreeSpace(t);
        filling[key] = GetStorageFillingSpace(t);
    }
    out["SOData"] = SOData ? nlohmann::json(SOData->name) : nlohmann::json();  // the asset by name
    out["resourceTypeList"] = kept;
    out["stock"] = DumpResourceList(collectedList);
    out["capacity"] = GetStorageCapacity();
    out["freeSpace"] = free;
    out["fillingSpace"] = filling;
    out["reservedResourcePair"] = DumpResourceMap(reservedResourcePair);
}

}  // namespace ash
