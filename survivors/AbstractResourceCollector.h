#pragma once
/// The part of a survivor the rest of the game talks to. The scheduler hands it an
/// assignment (`managerParams`) and a list of amounts to fetch (`requiredList`, one entry
/// per backpack load); producers hand it resources through `RecieveResource`; it keeps the
/// backpack tally and tells the scheduler when its share is done. Movement, animation and
/// the choice of where to go belong to the concrete survivor (HumanCollector), reached
/// through the virtual operations below.
///
/// Entries of `requiredList` are shared records: `requiredItemCount` is one of them (the
/// first when set), and receiving lowers its count in place, so the list always holds
/// what is still missing.

#include <memory>
#include <optional>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/CollectablesItemCount.h"
#include "core/vocabulary/EnumParse.h"
#include "economy/CollectorSO.h"
#include "economy/ResourceManagerParams.h"
#include "persistence/SaveRecords.h"
#include "platform/math/Math.h"

namespace ash {

class Transform;
class NavMeshAgent;
class ItemImprovement;
class AbstractResourceProducer;

class AbstractResourceCollector : public MainRefs {
public:
    AbstractResourceCollector() = default;
    /// A copy (a spawned survivor) carries the designer fields and gets its own record, a
    /// copy of the template's; lists, assignment and job state start empty.
    AbstractResourceCollector(const AbstractResourceCollector& o);

    // ---- fields, in declaration order ----
    std::shared_ptr<CollectorSO> SOData;  ///< backpack capacities (only the first survivor's count)
    bool isEnable = false;    ///< works (takes jobs)
    bool isNeedSave = false;  ///< saved and counted as a member of the group
    /// This survivor's persistent record (a new one at creation).
    std::shared_ptr<CollectorData> collectorData = std::make_shared<CollectorData>();
    bool isBusy = false;  ///< has a job; the scheduler only hands jobs to enabled, free survivors
    /// The required list held one entry when the current entry was started.
    bool isWorkingOnLastRequaredItem = false;
    Ref<NavMeshAgent> agent;  ///< taken at the first frame
    /// Amounts still to fetch in the current job, one entry per backpack load.
    std::vector<std::shared_ptr<CollectablesItemCount>> requiredList;
    /// Amounts received for the current entry, per type.
    std::vector<CollectablesItemCount> collectedList;
    /// The current assignment, or none.
    std::shared_ptr<ResourceManagerParams> managerParams;
    /// The entry being fetched (an element of requiredList), or none.
    std::shared_ptr<CollectablesItemCount> requiredItemCount;
    Ref<AbstractResourceProducer> resourceProducer;  ///< the producer it takes from, or none
    /// Where the backpack goes (or the item being crafted): the assignment's item, or its
    /// storage when the assignment names no item.
    Ref<ItemImprovement> craftItemPoint;
    int level = 1;  ///< no logic reads it
    CollectorActionType collectorActionType = CollectorActionType::none;  ///< what it does now
    float backpackCollectedCount = 0.0f;  ///< units in the backpack
    ResourceType backpackCollectedResource = ResourceType::none;  ///< the last type received
    ResourceType craftItem = ResourceType::none;  ///< craft type of the assignment's designer data
    Ref<ItemImprovement> tool;  ///< the craft item used as a tool at the current producer, or none
    float needResourceCount = 0.0f;  ///< the current entry's amount when it was started
    /// Producers taken from since the last unload.
    std::vector<Ref<AbstractResourceProducer>> backpackProducersList;
    /// The animation last applied (so that the global speed can be reapplied).
    CollectAnimationType collectAnimationType = CollectAnimationType::none;

    template <class F>
    static void Describe(F& f) {
        f.Field("SOData", &AbstractResourceCollector::SOData);
        f.Field("isEnable", &AbstractResourceCollector::isEnable);
        f.Field("isNeedSave", &AbstractResourceCollector::isNeedSave);
    }

    /// First frame: manager references and the navigation agent.
    void Start() override;
    /// Answers "LetsCollectIt" (the 0.2 s timed call).
    bool CallMethod(std::string_view name) override;

    // ---- virtual operations, in slot order ----
    /// Chooses a producer for the current entry and goes there.
    virtual void LetsCollectIt() = 0;
    /// The producer's callback: `count` units were given, `remainCount` units of the type
    /// are left at the producer.
    virtual void RecieveResource(float count, float remainCount);
    /// After every receipt; nothing here.
    virtual void OnReceiveResourceProcedure(ResourceType type, float count) {}
    /// The share is done: the assignment's action becomes collectFinished, not busy, and
    /// the scheduler is told (TaskCompleted).
    virtual void OnTaskCompleted();
    /// Set-up at the start of a fetch job; nothing here.
    virtual void TaskObjectsInit() {}
    /// The backpack is full; nothing here.
    virtual void OnContainerIsFull() {}
    /// An entry was finished and another is current; true = look for a producer at once.
    virtual bool OnResourceItemCollectingComplete() { return true; }
    /// Makes a waiting survivor work.
    virtual void SetEnable() { isEnable = true; }
    /// Asks the producer for min(tool yield, what the entry still needs), clamped to what
    /// the producer still holds. @return units asked for
    virtual float WantToTakeResource(ItemImprovement* tool);
    /// Units of `type` a backpack holds (Main's rule); none when the survivor data lacks the
    /// type (logged), and the asking operation is abandoned.
    virtual std::optional<float> GetBackPackCapacity(ResourceType type);
    /// A craft-only assignment: go to the item; nothing here.
    virtual void UpgradeItem() {}
    /// Every worker has delivered: the assignment's action becomes craft.
    virtual void StartCrafting();
    /// Applies the speeds of an animation; nothing here.
    virtual void SetAnimationSpeed(CollectAnimationType type) {}
    /// Seconds an assembling of `baseTime` seconds takes with the survivors' craft skill; 0 here.
    virtual float GetCraftTime(float baseTime) { return 0.0f; }
    /// Set-up after spawning, from the saved record or none; nothing here.
    virtual void OnSpawnProcedure(std::shared_ptr<CollectorData> data) {}
    /// A move order: walk to the task's target; nothing here.
    virtual void StartMovingTask() {}
    /// Nothing to do: go idle; nothing here.
    virtual void YouAreIdler() {}
    /// Whether the survivor works at `target` now.
    virtual bool IsCollectorHaveTarget(Transform* target) = 0;
    /// The standing point it holds at its target.
    virtual Vector3 GetCollectorCirclePoint() = 0;

    // ---- plain operations ----
    /// Appends a portion to fetch (the scheduler calls it before CollectCollectables).
    void AddNewItemToCollectingList(const CollectablesItemCount& item);
    /// Starts (or continues) a fetch job: busy, the assignment's action and destination,
    /// the first entry current; LetsCollectIt 0.2 s later. An empty list reports at once.
    void CollectCollectables();
    /// Asks the producer for `count` units of the current entry's type; the answer comes
    /// later through RecieveResource. Nothing is asked while an earlier take of this
    /// survivor still waits for its answer (that answer asks for the next).
    void TakeResource(float count);
    /// True when already unloading; otherwise, with the backpack full for the current
    /// type, OnContainerIsFull and true. None when the capacity is unknown (logged).
    std::optional<bool> CheckBackpackFilling();
    /// Drops the current entry from the list and releases what was still booked for it at
    /// the storage that keeps its type; not busy when the list is then empty.
    void RemoveUnavailableCollectItem();
    /// Copies of the entries still to fetch (what the scheduler takes back).
    std::vector<CollectablesItemCount> GetRequiredListCopy() const;

    /// The survivor's job state for the run dump.
    void DumpState(nlohmann::json& out) const override;

    /// The platform's float comparison: |a − b| below a millionth of the larger magnitude,
    /// or below a tiny absolute floor.
    static bool Approximately(float a, float b);

protected:
    /// Makes the next entry current (or none).
    void TakeFirstEntry();
    /// LetsCollectIt `delay` seconds from now, replacing a search already scheduled (two
    /// reasons to look again in the same moment make one search).
    void ScheduleLetsCollectIt(float delay);

private:
    /// The producer whose answer to this survivor's take is still to come, or none.
    Ref<AbstractResourceProducer> takeInFlight_;
    uint64_t takeSerial_ = 0;  ///< counts takes: an answer clears only its own take
};

}  // namespace ash
