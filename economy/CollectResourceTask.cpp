/*
 * Keeps track of who has joined an order and whether they are done, dumps the order as JSON, and
 * builds craft orders. The finished check reads each survivor's own managerParams, not a state
 * stored in the task, so its answer changes as assignments change.
 */
#include "economy/CollectResourceTask.h"

#include <algorithm>

#include "craft/ItemImprovement.h"
#include "economy/ResourceManagerParams.h"
#include "platform/scene/GameObject.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

void CollectResourceTask::AddNewCollectorToList(AbstractResourceCollector* collector) {
    if (!collector) return;
    for (const auto& c : collectorsList)
        if (c.get() == collector) return;
    collectorsList.emplace_back(collector);
}

bool CollectResourceTask::IsAllCollectorsFinished() const {
    for (const auto& ref : collectorsList) {
        // One destroyed survivor left in the list therefore keeps the whole order unfinished.
        AbstractResourceCollector* c = ref.get();
        // a destroyed survivor will never deliver
        if (!c || !c->managerParams) return false;
        if (c->managerParams->collectorActionType != CollectorActionType::collectFinished) return false;
    }
    return true;
}

nlohmann::json CollectResourceTask::Dump() const {
    nlohmann::json out;
    out["collectorActionType"] = std::string(EnumName(collectorActionType));
    out["priority"] = priority;
    out["needCollectorsCount"] = needCollectorsCount;
    out["SOData"] = SOData ? nlohmann::json(SOData->GetAssetName()) : nlohmann::json();
    out["itemImprovement"] = itemImprovement ? WriteObjectRef(itemImprovement->gameObject()) : nlohmann::json();
    out["target"] = target ? WriteObjectRef(target->gameObject()) : nlohmann::json();
    // Created as an array so that an empty queue is dumped as [] and not as null.
    nlohmann::json queue = nlohmann::json::array();
    for (const auto& p : needCollectablesQueue)
        queue.push_back({{"resourceType", std::string(ToString(p.resourceType))}, {"count", p.count}});
    out["needCollectablesQueue"] = queue;
    auto survivors = [](const std::vector<Ref<AbstractResourceCollector>>& list) {
        nlohmann::json a = nlohmann::json::array();
        // Destroyed survivors stay in the dump as null, so its length and positions match the
        // list.
        for (const auto& c : list) a.push_back(c ? WriteObjectRef(c->gameObject()) : nlohmann::json());
        return a;
    };
    out["needCollectorsList"] = survivors(needCollectorsList);
    out["collectorsList"] = survivors(collectorsList);
    return out;
}

std::shared_ptr<CollectResourceTask> BuildCraftTask(ItemImprovement* item, Transform* target) {
    auto task = std::make_shared<CollectResourceTask>();
    // Without an item the caller gets a blank task of kind `none`, never a null pointer.
    if (!item) return task;
    task->SOData = item->GetSOData();
    task->itemImprovement = Ref<ItemImprovement>(item);
    task->target = Ref<Transform>(target ? target : item->transform());
    // The wanted count and the portion queue keep their defaults (0 and empty) here.
    task->collectorActionType = CollectorActionType::collect;
    return task;
}

}  // namespace ash
