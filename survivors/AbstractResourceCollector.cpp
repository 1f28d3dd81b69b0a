/*
 * Carries a survivor through a fetch job, from the assignment to the report to the scheduler.
 * CollectCollectables makes the first entry current and schedules LetsCollectIt, where the derived
 * class picks a producer. TakeResource asks that producer, and its answer arrives in
 * RecieveResource, which updates the tallies and then asks again, moves to the next entry, looks
 * for another producer or completes the task. The required entries must be added before
 * CollectCollectables, since an empty list completes at once. The current entry is the same record
 * as the one in the list, so a receipt lowers both.
 */
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/ResourceManager.h"
#include "platform/log/DebugLog.h"
#include "platform/navigation/NavMeshAgent.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

// The record is copied by value, so changes to the survivor's record never reach the template's; a
// template without one gives a default record.
AbstractResourceCollector::AbstractResourceCollector(const AbstractResourceCollector& o)
    : MainRefs(o),
      SOData(o.SOData),
      isEnable(o.isEnable),
      isNeedSave(o.isNeedSave),
      collectorData(std::make_shared<CollectorData>(o.collectorData ? *o.collectorData : CollectorData{})),
      level(o.level) {}

void AbstractResourceCollector::Start() {
    MainRefs::Start();
    agent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
}

// Timed calls arrive by name, so this string must stay equal to the one ScheduleLetsCollectIt
// passes to Invoke.
bool AbstractResourceCollector::CallMethod(std::string_view name) {
    if (name == "LetsCollectIt") {
        LetsCollectIt();
        return true;
    }
    return MainRefs::CallMethod(name);
}

// For 100 and 100.00005 the tolerance is about 0.0001, so they count as equal. The floor matters
// when both values are 0: the relative tolerance is then 0, and the strict comparison would call
// them different.
bool AbstractResourceCollector::Approximately(float a, float b) {
    const float floor = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), floor);
}

void AbstractResourceCollector::ScheduleLetsCollectIt(float delay) {
    CancelInvoke("LetsCollectIt");
    Invoke("LetsCollectIt", delay);
}

void AbstractResourceCollector::AddNewItemToCollectingList(const CollectablesItemCount& item) {
    // The list gets a record of its own, so receipts that lower its count leave the caller's item
    // unchanged.
    requiredList.push_back(std::make_shared<CollectablesItemCount>(item));
}

std::vector<CollectablesItemCount> AbstractResourceCollector::GetRequiredListCopy() const {
    std::vector<CollectablesItemCount> out;
    out.reserve(requiredList.size());
    for (const auto& e : requiredList)
        if (e) out.push_back(*e);
    return out;
}

void AbstractResourceCollector::TakeFirstEntry() {
    if (requiredList.empty()) {
        requiredItemCount.reset();
        return;
    }
    requiredItemCount = requiredList.front();
    // Keeps the starting amount, because the entry's own count falls with each receipt. For an
    // entry of 10, a receipt of 4 leaves the count at 6 while the finish test still compares the 4
    // received with 10.
    needResourceCount = requiredItemCount->count;
}

void AbstractResourceCollector::CollectCollectables() {
    isBusy = true;
    if (managerParams) {
        collectorActionType = managerParams->collectorActionType;
        if (managerParams->SOData) craftItem = managerParams->SOData->GetCraftItem();
        if (managerParams->itemImprovement)
            craftItemPoint = managerParams->itemImprovement;
        else
            craftItemPoint = Ref<ItemImprovement>(managerParams->storage.get());
    }
    // Runs after the action, craft type and destination have been taken from the assignment, so an
    // override can rely on them, and before the empty-list test, so it runs for an empty job too.
    TaskObjectsInit();
    if (requiredList.empty()) {
        OnTaskCompleted();
        return;
    }
    isWorkingOnLastRequaredItem = requiredList.size() == 1;
    TakeFirstEntry();
    ScheduleLetsCollectIt(0.2f);
}

void AbstractResourceCollector::TakeResource(float count) {
    AbstractResourceProducer* producer = resourceProducer.get();
    if (!producer) {
        Debug::LogError("TakeResource: " + gameObject()->name() + " has no producer to take from");
        return;
    }
    if (!requiredItemCount) {
        Debug::LogError("TakeResource: " + gameObject()->name() + " has nothing to fetch");
        return;
    }
    // one take at a time: a second one would come back after the first had finished the
    // entry and its units would reach no backpack. The answer of the take in flight asks
    // for the next one. A producer that is gone or put away took its take with it.
    if (AbstractResourceProducer* pending = takeInFlight_.get())
        if (pending->gameObject()->activeInHierarchy()) return;
    takeInFlight_ = Ref<AbstractResourceProducer>(producer);
    // Tells a late answer from the current one. If take 1 waits at a producer that gets
    // deactivated and take 2 starts, an answer to take 1 finds serial 2 and leaves the newer
    // handle in place. Handle and serial are both set before GetResource, so an answer given
    // during that call matches as well.
    const uint64_t take = ++takeSerial_;
    // the callback outlives nothing: it reads the survivor through a handle
    Ref<AbstractResourceCollector> self(this);
    producer->GetResource(
        requiredItemCount->resourceType, count,
        [self, take](float given, float remaining) {
            AbstractResourceCollector* c = self.get();
            if (!c) return;
            // Must come before RecieveResource, which may ask for the next take right away; with
            // the handle still set, TakeResource would turn that request down.
            if (c->takeSerial_ == take) c->takeInFlight_.reset();
            c->RecieveResource(given, remaining);
        },
        this);
}

float AbstractResourceCollector::WantToTakeResource(ItemImprovement* toolItem) {
    AbstractResourceProducer* producer = resourceProducer.get();
    if (!requiredItemCount || !producer || !main) {
        Debug::LogError("WantToTakeResource: " + gameObject()->name() + " has no entry, producer or game context");
        return 0.0f;
    }
    const ResourceType type = requiredItemCount->resourceType;
    float amount = std::min(main->HowMuchToolCanTake(toolItem), requiredItemCount->count);
    // With a tool yield of 5, 3 units needed and 2 left at the producer, the amount goes from 3 to
    // 2. The inner max keeps the upper bound from falling below 0, as std::clamp requires ordered
    // bounds.
    amount = std::clamp(amount, 0.0f, std::max(0.0f, producer->GetRemainResourceCount(type)));
    TakeResource(amount);
    return amount;
}

std::optional<float> AbstractResourceCollector::GetBackPackCapacity(ResourceType type) {
    // Falls back to the scene's shared Main while this survivor's own reference is not set.
    Main* m = main ? main.get() : Main::shared(*this);
    if (!m) {
        Debug::LogError("GetBackPackCapacity: no game context in the scene");
        return std::nullopt;
    }
    return m->GetBackpackCapacity(type);
}

std::optional<bool> AbstractResourceCollector::CheckBackpackFilling() {
    // RecieveResource can check twice for one receipt. Once OnContainerIsFull has switched the
    // action to unload, this early answer keeps it from being called again.
    if (collectorActionType == CollectorActionType::unload) return true;
    if (!requiredItemCount) return false;
    const std::optional<float> capacity = GetBackPackCapacity(requiredItemCount->resourceType);
    if (!capacity) return std::nullopt;
    // The count covers all units carried, whatever their type, and is measured against the
    // capacity for the current entry's type.
    if (backpackCollectedCount >= *capacity) {
        OnContainerIsFull();
        return true;
    }
    return false;
}

void AbstractResourceCollector::RecieveResource(float count, float remainCount) {
    if (!requiredItemCount) return;
    // An own handle keeps the entry alive and identifiable, since the virtual calls below may
    // change requiredItemCount.
    std::shared_ptr<CollectablesItemCount> entry = requiredItemCount;
    const ResourceType type = entry->resourceType;

    CollectablesItemCount* got = nullptr;
    for (auto& c : collectedList)
        if (c.resourceType == type) {
            got = &c;
            break;
        }
    if (!got) {
        collectedList.emplace_back(type, 0.0f);
        got = &collectedList.back();
    }
    got->count += count;
    // Copied now because `got` points into collectedList, and an override called below could
    // change that list.
    const float gotCount = got->count;

    backpackCollectedCount += count;
    backpackCollectedResource = type;
    entry->count -= count;

    OnReceiveResourceProcedure(type, count);

    // The sum of several receipts may miss the target by a rounding error, which Approximately
    // accepts; the second test covers a surplus. With 10 needed, receipts of 4 and 6 finish the
    // entry.
    const bool reached = Approximately(gotCount, needResourceCount) || gotCount > needResourceCount;
    const std::optional<bool> full = CheckBackpackFilling();
    if (!full) return;  // no capacity for the type: logged, the receipt goes no further
    if (!*full && !reached) WantToTakeResource(tool.get());

    if (reached) {
        // Entries are matched by record, not by content, so a second entry with the same type and
        // count stays in the list.
        auto it = std::find(requiredList.begin(), requiredList.end(), entry);
        if (it != requiredList.end()) requiredList.erase(it);
        requiredItemCount.reset();
        // The next entry counts its receipts from 0. backpackCollectedCount is left alone, because
        // the units are still being carried.
        collectedList.clear();
        if (requiredList.empty()) {
            OnTaskCompleted();
        } else {
            TakeFirstEntry();
            // When an override answers false, no search is scheduled here and starting the next
            // one is left to it.
            if (OnResourceItemCollectingComplete()) ScheduleLetsCollectIt(0.2f);
        }
        return;
    }

    if (remainCount <= 0.0f) {
        // this producer has nothing more of the type for us: let go of it and look again
        if (AbstractResourceProducer* p = resourceProducer.get()) p->reservedCollector.reset();
        resourceProducer.reset();
        const std::optional<bool> fullNow = CheckBackpackFilling();
        // A full backpack and an unknown capacity both schedule nothing.
        if (fullNow && !*fullNow) ScheduleLetsCollectIt(0.2f);
    } else {
        CheckBackpackFilling();
    }
}

void AbstractResourceCollector::OnTaskCompleted() {
    if (managerParams) managerParams->collectorActionType = CollectorActionType::collectFinished;
    // Cleared before the scheduler is told: if TaskCompleted hands out a new job during the call,
    // clearing the flag afterwards would wipe that job's busy state.
    isBusy = false;
    ResourceManager* rm = resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
    if (!rm) {
        Debug::LogError("OnTaskCompleted: no task scheduler in the scene");
        return;
    }
    rm->TaskCompleted(this, managerParams);
}

void AbstractResourceCollector::StartCrafting() {
    if (managerParams) managerParams->collectorActionType = CollectorActionType::craft;
}

void AbstractResourceCollector::RemoveUnavailableCollectItem() {
    if (!requiredItemCount) return;
    std::shared_ptr<CollectablesItemCount> entry = requiredItemCount;
    auto it = std::find(requiredList.begin(), requiredList.end(), entry);
    if (it != requiredList.end()) requiredList.erase(it);
    Main* m = main ? main.get() : Main::shared(*this);
    // The count is what is still missing, so an entry of 10 with 4 received releases 6.
    if (m)
        if (AbstractStorage* storage = m->GetStorageWithThisResource(entry->resourceType))
            storage->RemoveInProcessCollectingResourceCount(entry->resourceType, entry->count);
    // Only the flag changes; unlike OnTaskCompleted, this does not notify the scheduler.
    if (requiredList.empty()) isBusy = false;
}

// Absent references are written as null instead of being left out; only the position is omitted
// when there is no transform. The counts in requiredList are the amounts still missing, not those
// first assigned.
void AbstractResourceCollector::DumpState(nlohmann::json& out) const {
    out["id"] = collectorData && collectorData->id ? nlohmann::json(*collectorData->id) : nlohmann::json();
    out["prefabIndex"] = collectorData ? collectorData->prefabIndex : 0;
    if (const Transform* t = transform()) {
        const Vector3 p = t->position();
        out["position"] = {p.x, p.y, p.z};
    }
    out["isEnable"] = isEnable;
    out["isBusy"] = isBusy;
    out["collectorActionType"] = std::string(EnumName(collectorActionType));
    if (managerParams) {
        nlohmann::json a;
        a["collectorActionType"] = std::string(EnumName(managerParams->collectorActionType));
        a["item"] = managerParams->itemImprovement ? WriteObjectRef(managerParams->itemImprovement.get()) : nlohmann::json();
        a["storage"] = managerParams->storage ? WriteObjectRef(managerParams->storage.get()) : nlohmann::json();
        a["task"] = managerParams->collectResourceTask != nullptr;
        out["managerParams"] = a;
    } else {
        out["managerParams"] = nullptr;
    }
    nlohmann::json req = nlohmann::json::array();
    for (const auto& e : requiredList)
        if (e) req.push_back({{"resourceType", std::string(EnumName(e->resourceType))}, {"count", e->count}});
    out["requiredList"] = req;
    out["requiredItemCount"] =
        requiredItemCount ? nlohmann::json{{"resourceType", std::string(EnumName(requiredItemCount->resourceType))},
                                           {"count", requiredItemCount->count}}
                          : nlohmann::json();
    out["needResourceCount"] = needResourceCount;
    out["backpackCollectedResource"] = std::string(EnumName(backpackCollectedResource));
    out["backpackCollectedCount"] = backpackCollectedCount;
    out["resourceProducer"] = resourceProducer ? WriteObjectRef(resourceProducer.get()) : nlohmann::json();
    out["craftItemPoint"] = craftItemPoint ? WriteObjectRef(craftItemPoint.get()) : nlohmann::json();
    out["tool"] = tool ? WriteObjectRef(tool.get()) : nlohmann::json();
    out["collectedList"] = FieldIO<std::vector<CollectablesItemCount>>::Write(collectedList);
    out["backpackProducersList"] = FieldIO<std::vector<Ref<AbstractResourceProducer>>>::Write(backpackProducersList);
    out["isWorkingOnLastRequaredItem"] = isWorkingOnLastRequaredItem;
}

}  // namespace ash
