#pragma once
/// One order for the task scheduler: an amount of resources to fetch in backpack-sized
/// portions and then craft (`collect`), a craft to work on (`craft`), or a place to walk
/// to (`move`). Held by shared pointer: the scheduler's unfinished list and the
/// survivors' assignments share it.

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/Enums.h"
#include "core/vocabulary/IScriptableObjectData.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace ash {

class ItemImprovement;
class AbstractResourceCollector;

class CollectResourceTask {
public:
    /// Designer data of the order's object (craft item, container); none for some moves.
    std::shared_ptr<IScriptableObjectData> SOData;
    /// The craft item the order is for, or none (move orders).
    Ref<ItemImprovement> itemImprovement;
    /// The task kind: collect, craft or move.
    CollectorActionType collectorActionType = CollectorActionType::none;
    /// How many survivors the order wants.
    int needCollectorsCount = 0;
    /// Where survivors go (move orders); the craft item's node for craft orders.
    Ref<Transform> target;
    /// Called for each survivor that reaches the target of a move order.
    std::function<void(AbstractResourceCollector*)> OnReachedDestination;
    /// When not empty, only these survivors may take the order.
    std::vector<Ref<AbstractResourceCollector>> needCollectorsList;
    /// The backpack-sized portions still to hand out.
    std::deque<CollectablesItemCount> needCollectablesQueue;
    /// Order of service among unfinished orders (higher first).
    float priority = 1.0f;
    /// Survivors that have joined the order, without duplicates.
    std::vector<Ref<AbstractResourceCollector>> collectorsList;

    /// Appends the survivor unless it is already there.
    void AddNewCollectorToList(AbstractResourceCollector* collector);
    const std::vector<Ref<AbstractResourceCollector>>& GetCollectorsList() const { return collectorsList; }
    /// Every survivor of collectorsList has delivered its share (assignment action
    /// collectFinished); one without assignment has not. An empty list is all finished.
    bool IsAllCollectorsFinished() const;

    /// Kind, priority, wanted count, item, queue and survivors, for the run dump.
    nlohmann::json Dump() const;
};

/// The order the main screen places when the player taps Craft on an item: the item's
/// designer data, the item, `target` (the item's node when none is given) and kind
/// `collect`; the scheduler works out the next level's requirements. Hand it to
/// ResourceManager::AddNewResourceTask (with no list for a level upgrade).
std::shared_ptr<CollectResourceTask> BuildCraftTask(ItemImprovement* item, Transform* target = nullptr);

}  // namespace ash
