/*
 * Turns orders into backpack-sized portions, hands them to free survivors and picks a survivor's
 * next job when it reports back. A craft order is planned completely before it is applied, so a
 * refused one changes nothing. The task is the shared state: its portion queue shrinks as
 * survivors take loads, its member list grows as they join, and uncomplectedTasksList keeps it
 * while it wants more of them. A survivor's managerParams ties it to its task and tells
 * TaskCompleted whether to continue that task or look for other work.
 */
#include "economy/ResourceManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/Main.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/StorageResourceCollecting.h"
#include "platform/log/DebugLog.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {
// an amount as the log shows it: 2.5, 10, 0.01
std::string FormatAmount(float value) {
    char buf[32];
    // The format keeps six significant digits, so a million would show as 1e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}
}  // namespace

// ---- lifecycle ----

void ResourceManager::Awake() {
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
    collectSomething = std::make_shared<StorageResourceCollecting>();
}

void ResourceManager::OnDestroy() {
    engine().managers().Remove(this);
}

// The directly assigned Main wins over the shared one, and the result can be null. ApplyCraftTasks
// may skip the null test because PlanCraftPortions has already refused an order without a Main.
Main* ResourceManager::MainOrShared() const { return main ? main.get() : Main::shared(*this); }

// Exact halves go to the even neighbour: 2.125 scales to 212.5 and gives 2.12, while 2.375 scales
// to 237.5 and gives 2.38.
float ResourceManager::Round2(float value) {
    // the decimal rounding of a double: scale, round half to even, scale back
    const double scaled = static_cast<double>(value) * 100.0;
    // nearbyint follows the thread's current rounding mode, so the mode is forced to nearest for
    // this one call and then put back; otherwise other floating-point code on the thread would
    // inherit the change.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(mode);
    return static_cast<float>(rounded / 100.0);
}

// ---- orders ----

void ResourceManager::AddNewResourceTask(TaskPtr task, const std::vector<NeedResource>* needResourcesList) {
    if (!task || !task->itemImprovement) {
        Debug::LogError("AddNewResourceTask: the order names no craft item");
        return;
    }
    // everything is checked before anything changes: an order given up leaves no trace
    std::vector<CollectablesItemCount> portions;
    bool anyToFetch = false;
    if (!PlanCraftPortions(*task, needResourcesList, portions, anyToFetch)) return;
    // Marked only once the plan has succeeded, and before the portions are applied, because
    // applying them already sets survivors to work on the item.
    task->itemImprovement->isInImproveProgress = true;
    ApplyCraftTasks(task, std::move(portions), anyToFetch);
}

// Runs the same plan and apply steps as AddNewResourceTask but leaves isInImproveProgress alone.
void ResourceManager::CreateCraftTasks(TaskPtr task, const std::vector<NeedResource>* requiredList) {
    if (!task) return;
    std::vector<CollectablesItemCount> portions;
    bool anyToFetch = false;
    if (!PlanCraftPortions(*task, requiredList, portions, anyToFetch)) return;
    ApplyCraftTasks(task, std::move(portions), anyToFetch);
}

// Goes through the requirements in order and stops at the first one that cannot be met. The
// portions may be partly filled by then, so callers must discard them when the result is false.
bool ResourceManager::PlanCraftPortions(const CollectResourceTask& task, const std::vector<NeedResource>* requiredList,
                                        std::vector<CollectablesItemCount>& portions, bool& anyToFetch) {
    Main* m = MainOrShared();
    if (!m) {
        Debug::LogError("CreateCraftTasks: no game context in the scene");
        return false;
    }
    ItemImprovement* item = task.itemImprovement.get();
    if (!task.SOData || !item) {
        Debug::LogError("CreateCraftTasks: the order has no designer data or craft item");
        return false;
    }
    const std::string itemName = item->gameObject()->name();

    // requirements to backpack-sized portions; the first survivor's backpack rules all
    AbstractResourceCollector* reference = m->resourceCollectorsList.empty() ? nullptr : m->resourceCollectorsList[0].get();
    const std::vector<NeedResource> requirements = requiredList ? *requiredList : task.SOData->GetNeedResourceList();
    for (const NeedResource& need : requirements) {
        // A requirement with fromLevel 3 is skipped for an item at level 2 and counts from level 3
        // on. The same filter applies to an explicit list.
        if (item->level < need.fromLevel) continue;
        const ResourceType type = need.collectablesItemCount.resourceType;
        // Tested inside the loop, so an order without any applicable requirement can still be
        // planned when the scene has no survivor.
        if (!reference) {
            Debug::LogError("CreateCraftTasks: no survivor in the scene to plan backpack loads with; the order for " +
                            itemName + " is given up");
            return false;
        }
        const std::optional<float> capacity = reference->GetBackPackCapacity(type);
        if (!capacity) return false;  // logged by the capacity query; the order is given up

        float amount = 0.0f;
        // Explicit amounts are taken as they are, with nothing deducted for earlier deliveries.
        // Amounts from the designer data are priced first and then reduced by what the item
        // already has.
        if (requiredList) {
            amount = need.collectablesItemCount.count;
        } else {
            CollectablesItemCount priced(type, m->GetCraftPrice(type, task.SOData.get(), item->level, item));
            amount = HowMuchResourceNeedCollectForTask(priced, item);
        }
        // The negated comparison also skips a NaN amount, which a plain test for zero or less
        // would let through.
        if (!(amount > 0.0f)) continue;  // nothing (or a nonsensical negative amount) to fetch
        anyToFetch = true;

        const float rounded = Round2(amount);
        const std::string what = FormatAmount(rounded) + " " + std::string(ToString(type)) + " for " + itemName;
        if (!(*capacity > 0.0f)) {
            // nothing fits in a backpack: portions could never shrink the rest, and
            // handing out empty ones would let the item be built without its resources
            Debug::LogError("CreateCraftTasks() Error, while index = max: a backpack holds no " +
                            std::string(ToString(type)) + ", so " + what + " cannot be fetched; the order is given up");
            return false;
        }
        // This bound is enough whenever a backpack holds at least one unit: 25 units at capacity
        // 10 need 3 loads out of 26 allowed. With capacity 0.5, an amount of 3 would need 6 loads
        // but only 4 are allowed, so the order is refused.
        const long maxPortions = static_cast<long>(std::floor(rounded)) + 1;
        float rest = rounded;
        long index = 0;
        while (rest > 0.0f) {
            if (index >= maxPortions) {
                // fetching part of the price would build the item short of it
                Debug::LogError("CreateCraftTasks() Error, while index = max: " + what + " needs more than " +
                                std::to_string(maxPortions) + " backpack loads of " + FormatAmount(*capacity) +
                                "; the order is given up");
                return false;
            }
            // Every load is full except possibly the last: 25 units at capacity 10 become 10, 10
            // and 5. The last step subtracts the rest from itself, which gives exactly 0 and ends
            // the loop.
            const float portion = std::min(*capacity, rest);
            portions.push_back(RecalculateNeedCountForResource(type, portion));
            rest -= portion;
            ++index;
        }
    }
    return true;
}

// Must only run after a successful PlanCraftPortions, since Main and the task's designer data are
// used here without a null test.
void ResourceManager::ApplyCraftTasks(const TaskPtr& task, std::vector<CollectablesItemCount> portions, bool anyToFetch) {
    Main* m = MainOrShared();
    // 1. the free survivors lose whatever assignment they still carry
    std::vector<AbstractResourceCollector*> freeCollectors;
    // Every free survivor is cleared, not just those picked below. A leftover assignment would
    // make SetManagerParams change only the action and keep the survivor tied to its former task.
    for (const auto& ref : m->resourceCollectorsList) {
        AbstractResourceCollector* c = ref.get();
        if (c && c->isEnable && !c->isBusy) {
            c->managerParams.reset();
            freeCollectors.push_back(c);
        }
    }

    // 2. how many the order takes
    const int n = task->SOData->GetCollectorsCount();
    if (n == 0) Debug::Log("collectorsCount = 0");
    task->needCollectorsCount = n;
    // A negative count is raised to 0 before the cast, because as an unsigned size it would become
    // huge. With 3 wanted and 2 free, both are picked and the order stays open for a third.
    const size_t pickedCount = std::min(static_cast<size_t>(std::max(n, 0)), freeCollectors.size());
    const std::vector<AbstractResourceCollector*> picked(freeCollectors.begin(),
                                                         freeCollectors.begin() + static_cast<long>(pickedCount));

    // 3. the portions planned
    for (const CollectablesItemCount& portion : portions) task->needCollectablesQueue.push_back(portion);

    // 4. hand out the portions, or make it a craft order when everything is there
    if (anyToFetch) {
        // When portions run out first, the remaining survivors are refused and do not become
        // members. With 2 portions and 3 picked, the task gets 2 members and step 5 keeps it on
        // the list.
        for (AbstractResourceCollector* c : picked) AssignCollectorToTask(c, task);
    } else {
        task->collectorActionType = CollectorActionType::craft;
        for (AbstractResourceCollector* c : picked) {
            c->managerParams.reset();
            SetManagerParams(task, c, CollectorActionType::craft, true);
            task->AddNewCollectorToList(c);
            c->UpgradeItem();
        }
    }

    // 5. keep it while it wants more survivors
    if (static_cast<int>(task->collectorsList.size()) < n) uncomplectedTasksList.push_back(task);
}

// Works out the missing amount in one of three ways: for an ordinary item, for a storage that does
// not keep this type, and for a storage that does. Only the first two deduct earlier deliveries.
float ResourceManager::HowMuchResourceNeedCollectForTask(CollectablesItemCount& item, ItemImprovement* craftItem) {
    if (!craftItem) return 0.0f;
    const ResourceType type = item.resourceType;
    const float price = item.count;
    const float have = craftItem->GetAlreadyCollectedResource(type);

    auto* storage = dynamic_cast<AbstractStorage*>(craftItem);
    if (!storage) {
        const float need = price - have;
        // The plain difference is written back before the test, so item.count can be negative
        // while the result is 0. With a price of 20 and 12.5 delivered, both are 7.5.
        item.count = need;
        if (need <= 0.0f) return 0.0f;
        return Round2(need);
    }
    if (!storage->CanStorageKeepThisResource(type)) return Round2(std::max(0.0f, price - have));

    // a storage that keeps the type: what it holds is its stock, not a delivery
    if (price <= 0.0f) return 0.0f;
    // The full price stands when there is no Main or no storage is found for the type.
    float need = price;
    Main* m = MainOrShared();
    AbstractStorage* first = m ? m->GetStorageWithThisResource(type) : nullptr;
    if (first) {
        if (first == storage) {
            // the storage pays its own upgrade partly from its stock
            need = price - storage->GetStorageFillingSpace(type) - storage->GetInProcessCollectingResourceCount(type);
            // With a price of 100, a stock of 60 and 15 already on the way, 25 remain to be
            // fetched. A stock above the price gives 0. The early return for prices of 0 or less
            // keeps the clamp's bounds in order.
            need = std::clamp(need, 0.0f, price);
        } else {
            // Another storage is the one found for this type, so this storage's own stock does not
            // lower the price.
            need = Round2(price);
        }
    }
    return need;
}

bool ResourceManager::AssignCollectorToTask(AbstractResourceCollector* collector, const TaskPtr& task) {
    // An empty queue is refused before anything is touched, so a survivor that gets no portion
    // keeps its assignment and does not join the task.
    if (!collector || !task || task->needCollectablesQueue.empty()) return false;
    SetManagerParams(task, collector, CollectorActionType::collect, true);
    task->AddNewCollectorToList(collector);
    // Copied before the pop, because a reference to the front element would dangle afterwards.
    const CollectablesItemCount portion = task->needCollectablesQueue.front();
    task->needCollectablesQueue.pop_front();
    collector->AddNewItemToCollectingList(portion);
    // Started last, when the assignment, the membership and the load are all in place.
    collector->CollectCollectables();
    return true;
}

void ResourceManager::SetManagerParams(const TaskPtr& task, AbstractResourceCollector* collector, CollectorActionType action,
                                       bool fullSet) {
    if (!collector) return;
    if (collector->managerParams) {
        // The item, data and task remain those of the existing assignment even if a different task
        // is passed. Code that moves a survivor to another task therefore has to reset
        // managerParams first.
        collector->managerParams->collectorActionType = action;
        return;
    }
    auto params = std::make_shared<ResourceManagerParams>();
    params->collectorActionType = action;
    // Without fullSet the assignment carries no task, and TaskCompleted then treats a finished
    // collection as a storage delivery.
    if (fullSet && task) {
        params->SOData = task->SOData;
        params->itemImprovement = task->itemImprovement;
        params->collectResourceTask = task;
    }
    collector->managerParams = std::move(params);
}

void ResourceManager::SetCraftTime(const ResourceManagerParams& params) {
    ItemImprovement* item = params.itemImprovement.get();
    if (!item || !params.SOData) {
        Debug::LogError("SetCraftTime: the assignment has no craft item or designer data");
        return;
    }
    const float base = params.SOData->GetAssembleTime();
    const float inc = params.SOData->GetCraftParameters().levelIncrement;
    // The time grows linearly with the level: a base of 10 with an increment of 0.5 gives 20 at
    // level 2, and a speed of 2 then halves whatever the survivor's skill makes of it.
    const float raw = base + inc * static_cast<float>(item->level) * base;
    Main* m = MainOrShared();
    AbstractResourceCollector* reference =
        m && !m->resourceCollectorsList.empty() ? m->resourceCollectorsList[0].get() : nullptr;
    // The first survivor's skill sets the time whoever does the work; with no survivor the raw
    // time is used.
    float time = reference ? reference->GetCraftTime(raw) : raw;
    const float speed = m ? m->speedMultiplayer : 1.0f;
    if (speed > 0.0f) time /= speed;
    else Debug::LogError("SetCraftTime: speedMultiplayer is not above 0; the time is not divided");
    // The timer starts before any worker is counted; TaskCompleted calls StartCrafting on the
    // members right after this.
    item->StartAssembling(time, 0);
}

CollectablesItemCount ResourceManager::RecalculateNeedCountForResource(ResourceType type, float count) {
    return CollectablesItemCount(type, count);
}

// ---- move orders ----

void ResourceManager::CreateMoveTask(TaskPtr task) {
    if (!task) return;
    if (ItemImprovement* item = task->itemImprovement.get()) item->isInImproveProgress = true;
    Main* m = MainOrShared();
    // Named survivors take precedence over the full list. Without a Main the task's own list is
    // used even when empty, so nobody is picked but the order can still be kept below.
    const std::vector<Ref<AbstractResourceCollector>>& pool =
        !task->needCollectorsList.empty() || !m ? task->needCollectorsList : m->resourceCollectorsList;

    std::vector<AbstractResourceCollector*> picked;
    for (const auto& ref : pool) {
        AbstractResourceCollector* c = ref.get();
        if (!c || !c->isEnable || c->isBusy) continue;
        c->managerParams.reset();
        picked.push_back(c);
        // checked after each pick: a count of 0 takes every free survivor
        if (static_cast<int>(picked.size()) == task->needCollectorsCount) break;
    }
    // Survivors set off in a second pass, so nothing they do on starting can disturb the walk over
    // the pool.
    for (AbstractResourceCollector* c : picked) {
        SetManagerParams(task, c, CollectorActionType::move, true);
        task->AddNewCollectorToList(c);
        c->StartMovingTask();
    }
    // An order with a count of 0 is never kept: it takes whoever is free now and nobody later.
    if (static_cast<int>(task->collectorsList.size()) < task->needCollectorsCount) uncomplectedTasksList.push_back(task);
}

void ResourceManager::RemoveUncomplectedTask(const TaskPtr& task) {
    // Tasks are compared by identity, not content. One that is not listed changes nothing, so
    // TaskCompleted can call this without checking first.
    auto it = std::find(uncomplectedTasksList.begin(), uncomplectedTasksList.end(), task);
    if (it != uncomplectedTasksList.end()) uncomplectedTasksList.erase(it);
}

// ---- producers ----

void ResourceManager::AddResourceProducerToList(ResourceType type, AbstractResourceProducer* producer) {
    // Repeated offers are accepted here and reduced to one pair by SortResourceList.
    activeResourceProducersList.emplace_back(type, Ref<AbstractResourceProducer>(producer));
    isResourceListSorted = false;
}

void ResourceManager::RemoveResourceProducerFromList(ResourceType type, AbstractResourceProducer* producer) {
    for (auto it = activeResourceProducersList.begin(); it != activeResourceProducersList.end(); ++it)
        if (it->first == type && it->second.get() == producer) {
            // The loop must end here because erasing invalidates the iterator. If a pair was
            // offered twice and the list has not been sorted since, one copy remains.
            activeResourceProducersList.erase(it);
            break;
        }
    isResourceListSorted = false;
}

void ResourceManager::SortResourceList() {
    std::vector<ProducerPair> kept;
    kept.reserve(activeResourceProducersList.size());
    // membership only: the list order decides everything else
    std::set<std::pair<ResourceType, const AbstractResourceProducer*>> seen;
    for (const auto& pair : activeResourceProducersList) {
        if (!pair.second) continue;  // destroyed since it was offered
        // The insert reports false for a pair already seen, so the earliest copy keeps its place.
        if (seen.insert({pair.first, pair.second.get()}).second) kept.push_back(pair);
    }
    // A producer without designer data counts as priority 0. The pointer itself can be followed
    // because destroyed producers were dropped above.
    auto priorityOf = [](const ProducerPair& p) { return p.second->SOData ? p.second->SOData->priority : 0.0f; };
    // Stability keeps the order of offers among equals: priorities 1, 3, 1 become 3, 1, 1 with the
    // earlier 1 still ahead.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const ProducerPair& a, const ProducerPair& b) { return priorityOf(a) > priorityOf(b); });
    activeResourceProducersList = std::move(kept);
    isResourceListSorted = true;
}

float ResourceManager::CheckStorageFreeSpaceWithResource(ResourceType type) {
    Main* m = MainOrShared();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
    if (!storage) return 0.0f;
    // Loads already on their way count as taken: 50 free with 60 booked gives 0, and 50 free with
    // 20 booked gives 30.
    const float free = storage->GetStorageFreeSpace(type) - storage->GetInProcessCollectingResourceCount(type);
    return free < 0.0f ? 0.0f : free;
}

// ---- survivors ----

void ResourceManager::TaskCompleted(AbstractResourceCollector* collector, std::shared_ptr<ResourceManagerParams> params) {
    if (!collector) return;
    if (!params) {
        StartCoroutine(CreateCollectResourceTask(Ref<AbstractResourceCollector>(collector)));
        return;
    }
    // Holding the task here keeps it alive while the steps below drop it from the unfinished list
    // or replace assignments.
    const TaskPtr task = params->collectResourceTask;
    // In this switch a return leaves the survivor with its current task, while a break leads to
    // the job search at the end.
    switch (params->collectorActionType) {
        case CollectorActionType::collectFinished: {
            if (!task) break;  // storage filling delivered: find the next job
            // 1. another portion is waiting
            if (AssignCollectorToTask(collector, task)) return;
            ItemImprovement* item = task->itemImprovement.get();
            if (!item) {
                Debug::LogError("TaskCompleted: the delivered order has no craft item; the survivor looks for a new job");
                break;
            }
            // 2. co-workers are still fetching: wait for them
            if (!item->craftTimer.isTimerActive && !task->IsAllCollectorsFinished()) {
                // Marked busy so that new craft and move orders do not pick this survivor as free
                // while it waits.
                collector->isBusy = true;
                return;
            }
            // 3. the others are already crafting: join them
            if (item->craftTimer.isTimerActive) {
                collector->isBusy = true;
                collector->StartCrafting();
                return;
            }
            // 4. everything is delivered: assemble
            task->collectorActionType = CollectorActionType::craft;
            // The timer has to run before the workers join it, and its start also sends later
            // arrivals into step 3.
            SetCraftTime(*params);
            // A copy is walked, so a change to the task's members during StartCrafting cannot
            // invalidate the loop.
            const std::vector<Ref<AbstractResourceCollector>> workers = task->collectorsList;
            for (const auto& w : workers)
                if (AbstractResourceCollector* c = w.get()) c->StartCrafting();
            return;
        }
        case CollectorActionType::moveFinished:
            // the receiver of the arrival decides what the survivor does next
            if (task && task->OnReachedDestination) task->OnReachedDestination(collector);
            // No job search follows, so without a callback the survivor is given nothing here.
            return;
        default:
            // an assembling that ended, or an order left behind: it is done with
            RemoveUncomplectedTask(task);
            break;
    }
    StartCoroutine(CreateCollectResourceTask(Ref<AbstractResourceCollector>(collector)));
}

Routine ResourceManager::CreateCollectResourceTask(Ref<AbstractResourceCollector> collectorRef) {
    // The reference is resolved when the routine runs, and a survivor that no longer exists ends
    // it.
    AbstractResourceCollector* collector = collectorRef.get();
    if (!collector) co_return;
    collector->managerParams.reset();

    if (!uncomplectedTasksList.empty()) {
        // only the first of the highest priority is considered (equal ones: earliest first)
        TaskPtr top = uncomplectedTasksList.front();
        // The strict comparison lets the earliest of equals win: with priorities 1, 5, 5 the
        // second order is chosen.
        for (const TaskPtr& t : uncomplectedTasksList)
            if (t->priority > top->priority) top = t;
        switch (top->collectorActionType) {
            case CollectorActionType::collect:
                // A collect order whose queue is empty does not hold the survivor up; the search
                // goes on to storage filling.
                if (TryComplectUncomplectedTask(collector, top)) co_return;
                break;
            case CollectorActionType::move:
                TryComplectMovingTask(collector, top);
                // The search ends here whether or not the survivor joined, so storage filling is
                // not tried while a move order is on top.
                co_return;
            case CollectorActionType::craft:
                TryComplectTaskForCrafting(collector, top);
                co_return;
            default:
                break;
        }
    }

    // A result of 0 means no storage job was found, and the survivor is then reported idle; a
    // missing job finder has the same effect.
    const float given = collectSomething ? collectSomething->CheckSomethingToCollect(this, collector) : 0.0f;
    if (given <= 0.0f) collector->YouAreIdler();
}

bool ResourceManager::TryComplectUncomplectedTask(AbstractResourceCollector* collector, const TaskPtr& task) {
    const bool got = AssignCollectorToTask(collector, task);
    // Leaving the list does not lose queued portions, because members keep drawing them through
    // TaskCompleted after each delivery.
    if (static_cast<int>(task->collectorsList.size()) >= task->needCollectorsCount) RemoveUncomplectedTask(task);
    return got;
}

bool ResourceManager::TryComplectTaskForCrafting(AbstractResourceCollector* collector, const TaskPtr& task) {
    task->AddNewCollectorToList(collector);
    // Cleared so that SetManagerParams builds a new assignment for this task instead of only
    // changing the action of an old one.
    collector->managerParams.reset();
    SetManagerParams(task, collector, CollectorActionType::craft, true);
    collector->UpgradeItem();
    if (static_cast<int>(task->collectorsList.size()) >= task->needCollectorsCount) RemoveUncomplectedTask(task);
    return true;
}

void ResourceManager::TryComplectMovingTask(AbstractResourceCollector* collector, const TaskPtr& task) {
    if (!task->needCollectorsList.empty()) {
        const bool named = std::any_of(task->needCollectorsList.begin(), task->needCollectorsList.end(),
                                       [&](const Ref<AbstractResourceCollector>& c) { return c.get() == collector; });
        // not one of the survivors the order asks for: no job until its next idle report
        if (!named) return;
    }
    // Relies on the caller having cleared managerParams, as CreateCollectResourceTask does;
    // otherwise the survivor would keep its former task.
    SetManagerParams(task, collector, CollectorActionType::move, true);
    collector->StartMovingTask();
    task->AddNewCollectorToList(collector);
    if (static_cast<int>(task->collectorsList.size()) >= task->needCollectorsCount) RemoveUncomplectedTask(task);
}

bool ResourceManager::TryReturnUncollectedResourceTasks(AbstractResourceCollector* collector,
                                                        std::vector<CollectablesItemCount> list) {
    if (!collector || !collector->managerParams || !collector->managerParams->collectResourceTask) return false;
    const TaskPtr task = collector->managerParams->collectResourceTask;

    // co-workers that have delivered and wait: they take over what is handed back
    std::vector<Ref<AbstractResourceCollector>> finished;
    // Collected into a separate list because AssignCollectorToTask adds members to the task, which
    // must not happen while its list is being walked.
    for (const auto& ref : task->collectorsList) {
        AbstractResourceCollector* c = ref.get();
        if (c && c != collector && c->managerParams &&
            c->managerParams->collectorActionType == CollectorActionType::collectFinished)
            finished.push_back(ref);
    }
    if (!list.empty()) {
        for (const CollectablesItemCount& portion : list) task->needCollectablesQueue.push_back(portion);
        // Portions go out in member order until the queue is empty. With 2 portions queued and 3
        // survivors waiting, two set off again and the third stays as it is.
        for (const auto& ref : finished)
            if (AbstractResourceCollector* c = ref.get()) AssignCollectorToTask(c, task);
    }
    auto& members = task->collectorsList;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](const Ref<AbstractResourceCollector>& c) { return c.get() == collector; }),
                  members.end());
    // Only the busy mark and the load list are cleared; managerParams stays set until a new order
    // or the job search resets it.
    collector->isBusy = false;
    collector->requiredList.clear();
    return true;
}

// ---- dump ----

void ResourceManager::DumpState(nlohmann::json& out) const {
    nlohmann::json tasks = nlohmann::json::array();
    // An empty entry is written as null, so positions in the dump match the live list.
    for (const TaskPtr& t : uncomplectedTasksList) tasks.push_back(t ? t->Dump() : nlohmann::json());
    out["uncomplectedTasksList"] = tasks;
    nlohmann::json pairs = nlohmann::json::array();
    // The pairs are written as they stand, possibly unsorted; a destroyed producer appears as null
    // with priority 0.
    for (const auto& [type, producer] : activeResourceProducersList)
        pairs.push_back({{"type", std::string(ToString(type))},
                         {"producer", producer ? WriteObjectRef(producer->gameObject()) : nlohmann::json()},
                         {"priority", producer && producer->SOData ? producer->SOData->priority : 0.0f}});
    out["activeResourceProducersList"] = pairs;
    out["isResourceListSorted"] = isResourceListSorted;
}

}  // namespace ash
