#pragma once
/// The task scheduler. The player never steers a survivor: orders (upgrade an item, open
/// a container, send a truck) become tasks here. A task is an amount of resources to
/// fetch in backpack-sized portions and then craft, a craft to work on, or a place to walk
/// to. The scheduler hands tasks to free survivors, takes each survivor back when it
/// reports, gives it the next job, starts the assembling once every worker has delivered,
/// and, when no task wants a survivor, sends it to fill the storages from the best
/// available producers, or to the lobby.
///
/// One per engine (`ResourceManager::shared(...)`, registered with the start-up barrier in its creation
/// step). Driven by calls only: orders from the main screen, the container tap handler and
/// the expedition manager; availability from the producers; reports from the survivors.

#include <memory>
#include <utility>
#include <vector>

#include "core/MainRefs.h"
#include "core/SharedManager.h"
#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/ICollectSomething.h"
#include "core/vocabulary/NeedResource.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManagerParams.h"
#include "platform/routines/Routine.h"

namespace ash {

class AbstractResourceCollector;
class AbstractResourceProducer;
class ItemImprovement;

class ResourceManager : public MainRefs, public SharedManager<ResourceManager> {
    ASH_COMPONENT(ResourceManager)
public:
    using TaskPtr = std::shared_ptr<CollectResourceTask>;
    using ProducerPair = std::pair<ResourceType, Ref<AbstractResourceProducer>>;

    /// The fallback job finder (a StorageResourceCollecting from creation on).
    std::shared_ptr<ICollectSomething> collectSomething;
    /// Orders that still want survivors, in the order they were placed.
    std::vector<TaskPtr> uncomplectedTasksList;
    /// Every producer currently offering a type (fed by the producers).
    std::vector<ProducerPair> activeResourceProducersList;
    /// The pair list has been tidied and ordered since its last change.
    bool isResourceListSorted = false;

    /// Creation step: becomes `shared`, registers with the start-up barrier, makes the
    /// storage filler.
    void Awake() override;
    void OnDestroy() override;

    // ---- orders ----
    /// Marks the task's item as in progress and turns the order into portions and jobs.
    /// An order that cannot be planned is given up first: the item is not marked and no
    /// survivor or queue is touched.
    /// @param[in] needResourcesList  explicit amounts to deliver, or none for a level
    ///                               upgrade (the item's requirements at its level's prices)
    void AddNewResourceTask(TaskPtr task, const std::vector<NeedResource>* needResourcesList);
    /// A move order: free survivors (of needCollectorsList when it is set) walk to the
    /// task's target; kept as unfinished while it wants more.
    void CreateMoveTask(TaskPtr task);
    /// Drops the order from the unfinished list (e.g. a container that opened).
    void RemoveUncomplectedTask(const TaskPtr& task);

    // ---- producers ----
    /// Appends (type, producer); the list must be sorted again.
    void AddResourceProducerToList(ResourceType type, AbstractResourceProducer* producer);
    /// Removes the first pair with that type and producer; the list must be sorted again.
    void RemoveResourceProducerFromList(ResourceType type, AbstractResourceProducer* producer);

    // ---- survivors ----
    /// A survivor reports: its next portion, waiting for co-workers, crafting, the move
    /// order's arrival callback, or a new job.
    /// @param[in] params  the survivor's assignment, or none
    void TaskCompleted(AbstractResourceCollector* collector, std::shared_ptr<ResourceManagerParams> params);
    /// A survivor leaving its task hands back the portions it had not fetched; finished
    /// co-workers are offered them. False when the survivor has no task.
    bool TryReturnUncollectedResourceTasks(AbstractResourceCollector* collector, std::vector<CollectablesItemCount> list);

    // ---- internal steps ----
    /// Splits the order into portions and hands them to free survivors (or makes it a
    /// craft order when nothing is left to fetch). An order that cannot be planned (no
    /// survivor, no capacity, backpacks too small for the amount) is given up before
    /// anything changes.
    void CreateCraftTasks(TaskPtr task, const std::vector<NeedResource>* requiredList);
    /// What is still to fetch of one requirement for `craftItem`; `item.count` is the
    /// price on entry (an ordinary item gets the need written back).
    float HowMuchResourceNeedCollectForTask(CollectablesItemCount& item, ItemImprovement* craftItem);
    /// Gives the survivor the task's next portion and starts it; false when none is left.
    bool AssignCollectorToTask(AbstractResourceCollector* collector, const TaskPtr& task);
    /// With an assignment already present only its action changes; otherwise a new one
    /// with `action` (and, with fullSet, the task's data, item and the task itself).
    void SetManagerParams(const TaskPtr& task, AbstractResourceCollector* collector, CollectorActionType action,
                          bool fullSet);
    /// Starts the item's assembling with no workers: its time comes from the designer data,
    /// the level, the survivors' craft skill and the global speed.
    void SetCraftTime(const ResourceManagerParams& params);
    /// The next job for a survivor: the top unfinished order, else storage filling, else
    /// the lobby. Runs as a routine that completes without waiting.
    Routine CreateCollectResourceTask(Ref<AbstractResourceCollector> collector);
    /// Free space for a new fetch of `type` at the storage that keeps it, minus what is
    /// already booked; 0 when negative or when no storage keeps it.
    float CheckStorageFreeSpaceWithResource(ResourceType type);
    /// A new portion record.
    CollectablesItemCount RecalculateNeedCountForResource(ResourceType type, float count);
    /// A portion of a collect order for the survivor; the order leaves the unfinished list
    /// once it has all its survivors. True when the survivor got a portion.
    bool TryComplectUncomplectedTask(AbstractResourceCollector* collector, const TaskPtr& task);
    /// The survivor joins a craft order and walks to the item. Always true.
    bool TryComplectTaskForCrafting(AbstractResourceCollector* collector, const TaskPtr& task);
    /// The survivor joins a move order, unless the order names its survivors and this is
    /// not one of them.
    void TryComplectMovingTask(AbstractResourceCollector* collector, const TaskPtr& task);
    /// Drops pairs of destroyed producers and duplicates (the first kept) and orders the
    /// rest by the producer's priority, highest first, keeping the order of equals.
    void SortResourceList();

    /// Rounds to 2 decimals, halves to even (as the decimal rounding of a double does).
    static float Round2(float value);

    /// Unfinished orders (kind, priority, queue, survivors) and the producer pairs.
    void DumpState(nlohmann::json& out) const override;

private:
    Main* MainOrShared() const;
    /// The checks and the portions of an order, changing nothing: false (logged, naming
    /// the item) when the order must be given up.
    /// @param[out] anyToFetch  some requirement has a non-zero amount
    bool PlanCraftPortions(const CollectResourceTask& task, const std::vector<NeedResource>* requiredList,
                           std::vector<CollectablesItemCount>& portions, bool& anyToFetch);
    /// Queues the planned portions and hands them to free survivors (or makes the order
    /// a craft order when nothing is to be fetched).
    void ApplyCraftTasks(const TaskPtr& task, std::vector<CollectablesItemCount> portions, bool anyToFetch);
};

}  // namespace ash
