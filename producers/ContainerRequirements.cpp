/*
 * Answers whether a container's needs are met, picks the need its panel names, and pays the cost.
 * The two Check functions give a quick verdict from the first need of each list, while
 * CalculateNeedResources walks a whole list and serves both panel variants. Nothing is kept
 * between calls: stock and item levels are read from Main each time, and only SpendRequired
 * changes them.
 */
#include "producers/ContainerRequirements.h"

#include "core/Main.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"
#include "platform/log/DebugLog.h"

namespace ash::requirements {

ResourceType CheckConditions(Main* main, const IScriptableObjectData* SOData) {
    if (!SOData) return ResourceType::none;
    for (const NeedResource& n : SOData->GetNeedResourceList()) {
        const ResourceType t = n.collectablesItemCount.resourceType;
        // Entries without a type are skipped before `main` is looked at, so a list naming nothing
        // gives `none` even without a game context.
        if (t == ResourceType::none) continue;
        if (!main) return ResourceType::unacceptable;
        bool ok = main->HaveAnyStorageThisResource(t, n.collectablesItemCount.count);
        // Stock alone is not enough when a craft item exists: with level 3 needed and the item at
        // 2, the answer is `unacceptable` however much is stored.
        if (ItemImprovement* item = main->GetCraftItemImprovement(t); item && item->level < n.needResourceLevel) ok = false;
        return ok ? t : ResourceType::unacceptable;
    }
    return ResourceType::none;
}

ResourceType CheckOtherConditions(Main* main, const IScriptableObjectData* SOData) {
    if (!SOData) return ResourceType::none;
    const std::vector<NeedOtherResource> list = SOData->GetNeedOtherResourceList();
    if (list.empty()) return ResourceType::none;
    const NeedOtherResource& o = list.front();
    if (!main) return ResourceType::unacceptable;
    // An existing item decides by its level alone; stock is asked only when there is no such item.
    if (ItemImprovement* item = main->GetCraftItemImprovement(o.needResource))
        return item->level < o.needResourceLevel ? ResourceType::unacceptable : o.needResource;
    return main->HaveAnyStorageThisResource(o.needResource, 1.0f) ? o.needResource : ResourceType::unacceptable;
}

bool IsUnacceptable(Main* main, const IScriptableObjectData* SOData) {
    return CheckConditions(main, SOData) == ResourceType::unacceptable ||
           CheckOtherConditions(main, SOData) == ResourceType::unacceptable;
}

NeedResourceChoice CalculateNeedResources(Main* main, const std::vector<NeedResource>& list) {
    NeedResourceChoice out;
    // The pointers refer into `list`, which stays unchanged during the call; the result receives
    // copies. Without `main` every typed need lands in `stock`, so `items` is filled only when
    // `main` can be used.
    std::vector<const NeedResource*> items, stock;
    for (const NeedResource& n : list) {
        const ResourceType t = n.collectablesItemCount.resourceType;
        if (t == ResourceType::none) continue;
        (main && main->GetCraftItemImprovement(t) ? items : stock).push_back(&n);
    }
    if (!items.empty()) {
        out.shown = *items.front();
        for (const NeedResource* n : items)
            if (main->GetCraftItemImprovement(n->collectablesItemCount.resourceType)->level < n->needResourceLevel) {
                out.blocking = *n;
                break;
            }
    }
    // Stock is examined only when no item level blocks. If all needs are met, the first item need
    // stays shown, or the first stock need when there are no items.
    if (!out.blocking && !stock.empty()) {
        if (out.shown.collectablesItemCount.resourceType == ResourceType::none) out.shown = *stock.front();
        for (const NeedResource* n : stock)
            if (!main || !main->HaveAnyStorageThisResource(n->collectablesItemCount.resourceType, n->collectablesItemCount.count)) {
                out.blocking = *n;
                break;
            }
    }
    if (out.blocking) out.shown = *out.blocking;
    return out;
}

NeedResourceChoice ProducerNeeds(Main* main, const IScriptableObjectData* SOData) {
    return CalculateNeedResources(main, SOData ? SOData->GetNeedResourceList() : std::vector<NeedResource>{});
}

NeedResourceChoice RequiredNeeds(Main* main, const IScriptableObjectData* SOData) {
    std::vector<NeedResource> levels;
    if (SOData)
        for (const NeedOtherResource& o : SOData->GetNeedOtherResourceList()) {
            NeedResource n;
            // The count of 1 matters when no craft item of the type exists: the condition is then
            // tested as stock of at least 1.
            n.collectablesItemCount = {o.needResource, 1.0f};
            n.needResourceLevel = o.needResourceLevel;
            levels.push_back(n);
        }
    NeedResourceChoice chosen = CalculateNeedResources(main, levels);
    if (!chosen.blocking) {
        NeedResourceChoice stock = ProducerNeeds(main, SOData);
        // Met stock needs do not displace a met level condition; they take over only when that
        // list named nothing.
        if (stock.blocking || chosen.shown.collectablesItemCount.resourceType == ResourceType::none) chosen = std::move(stock);
    }
    return chosen;
}

int HackCollectorsCount(const IScriptableObjectData* SOData) {
    // designer text read as a number and cut to a whole one
    int n = SOData ? static_cast<int>(SOData->GetFloatTag("HackCollectorsCount").value_or(0.0f)) : 0;
    // Tested after the cut, so 0.4 becomes 0 and then 1, while 2.9 gives 2.
    return n == 0 ? 1 : n;
}

void SpendRequired(Main* main, const RequiredResourcesSO* SOData) {
    if (!SOData) return;
    for (const NeedResource& n : SOData->itemsList) {
        const ResourceType t = n.collectablesItemCount.resourceType;
        AbstractStorage* storage = main ? main->GetStorageWithThisResource(t) : nullptr;
        if (!storage) {
            Debug::LogError("SpendResourceRequiredSO: no storage keeps " + std::string(ToString(t)));
            // Only this need is skipped; the others in the list are still paid.
            continue;
        }
        storage->SpendResource(t, n.collectablesItemCount.count);
    }
}

}  // namespace ash::requirements
