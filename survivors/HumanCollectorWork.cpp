// The survivor at work: choosing a producer, taking in rhythm with the work clips,
// receiving, unloading and reporting a delivered share.
#include "survivors/HumanCollector.h"

#include <algorithm>
#include <cmath>

#include "core/Main.h"
#include "core/vocabulary/SceneConventions.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/LootContainerSounds.h"
#include "core/vocabulary/ISoundMusic.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "persistence/SavingManager.h"
#include "economy/ResourceProducerSO.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/tween/Tween.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ProducerRegistry.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/ISmallLootContainer.h"
#include "survivors/ProducerChoice.h"
#include "survivors/SurvivorLooks.h"

namespace ash {

// ---------------------------------------------------------------- producers

bool HumanCollector::IsResourceProducerAvailable() const {
    // A survivor on its way to unload counts as having no producer, which keeps late clip events
    // from taking more. Without a required entry, an enabled producer is enough.
    if (collectorActionType == CollectorActionType::unload) return false;
    AbstractResourceProducer* p = resourceProducer.get();
    return p && p->isEnable && (!requiredItemCount || p->CanProduce(requiredItemCount->resourceType));
}

// False means the caller must stop using the producer at once; the replacement search, if one was
// needed, runs later and not inside this call.
bool HumanCollector::CheckProducerOrSearchAgain() {
    if (IsResourceProducerAvailable()) return true;
    // unloading is no reason to look for another producer
    if (collectorActionType != CollectorActionType::unload) SearchProducerAgain();
    return false;
}

void HumanCollector::SearchProducerAgain() {
    StopCollectingAnimations();
    // The delay defers the search, so the caller finishes its own step before LetsCollectIt picks
    // another producer.
    ScheduleLetsCollectIt(0.2f);
}

void HumanCollector::CheckProducerLost() {
    if (collectorActionType != CollectorActionType::collect || inMoving || !requiredItemCount) return;
    // get() gives null both for a producer that was destroyed and for one never set; the life
    // block tells the two apart, and only the first calls for a search.
    if (!resourceProducer.lifeBlock()) return;  // no producer in hand
    AbstractResourceProducer* p = resourceProducer.get();
    if (p && p->gameObject()->activeInHierarchy()) return;
    if (IsInvoking("LetsCollectIt")) return;  // a search is already on its way
    // the producer was destroyed or put away while it worked for us: its portions died
    // with it and no answer will come
    if (p && p->reservedCollector.get() == this) p->reservedCollector.reset();
    // A producer that is merely inactive may still have isEnable set. Left in place, it would pass
    // IsResourceProducerAvailable and the check below would start no search.
    resourceProducer.reset();
    CheckProducerOrSearchAgain();
}

void HumanCollector::LetsCollectIt() {
    if (!requiredItemCount) return;  // the entry was finished or handed back meanwhile
    isBusy = true;
    const ResourceType type = requiredItemCount->resourceType;
    Main* m = MainOrShared();

    AbstractResourceProducer* chosen =
        ChooseProducer(*this, type, ProducerRegistry::Of(engine()).RegisteredFor(type), m);
    if (chosen) {
        // Must be set before ShowTools, which derives the tool from resourceProducer when its
        // second argument is true.
        resourceProducer = Ref<AbstractResourceProducer>(chosen);
        // On this layer the producer is marked as taken by this survivor. CheckProducerLost and,
        // for golden loot, GoUnload clear the mark again.
        if (chosen->gameObject()->layer() == kSingleCollectorLayer) chosen->reservedCollector = Ref<AbstractResourceCollector>(this);
        backpackProducersList.emplace_back(chosen);
        ShowTools(type, true);
        MoveToTarget(chosen->transform(), chosen->GetStopDistance(type));
        return;
    }

    if (!managerParams) return;
    if (managerParams->SOData)
        Debug::LogError("Resource Not Founded: " + std::string(EnumName(type)) +
                        ", CraftItem: " + std::string(EnumName(craftItem)));
    // With no producer found there are three ways out: a survivor carrying something delivers it,
    // one working for an order waits and retries, and one with neither drops the entry and goes
    // idle.
    if (backpackCollectedCount > 0.0f) {
        OnContainerIsFull();
    } else if (managerParams->collectResourceTask) {
        StartCoroutine(PauseIfResourceNotAvailable());
    } else {
        RemoveUnavailableCollectItem();
        YouAreIdler();
    }
}

Routine HumanCollector::PauseIfResourceNotAvailable() {
    // The copy also keeps the old assignment alive during the wait, so a new one cannot appear at
    // the same address and pass the comparison below as the old job.
    const std::shared_ptr<ResourceManagerParams> job = managerParams;
    co_await WaitForSeconds{3.0};
    // the retry belongs to the job it was started for: a survivor sent elsewhere meanwhile
    // (a move order, a new job, gone idle) does not search for it any more
    if (managerParams != job || collectorActionType != CollectorActionType::collect) co_return;
    LetsCollectIt();
}

void HumanCollector::ShowTools(ResourceType type, bool checkAvalability) {
    Main* m = MainOrShared();
    // With the flag set, the type passed in is ignored and the current producer decides the tool.
    // A result of none, or no Main, leaves the tool reference empty.
    if (checkAvalability) type = survivor_looks::ToolForProducer(resourceProducer.get(), m);
    tool = Ref<ItemImprovement>(type == ResourceType::none || !m ? nullptr : m->GetCraftItemImprovement(type));
    survivor_looks::ShowTool(toolsFolder.get(), type);
}

ResourceType HumanCollector::ToolType() const {
    ItemImprovement* t = tool.get();
    if (!t) return ResourceType::none;
    std::shared_ptr<IScriptableObjectData> data = t->GetSOData();
    return data ? data->GetCraftItem() : ResourceType::none;
}

// ---------------------------------------------------------------- taking

float HumanCollector::WantToTakeResource(ItemImprovement* toolItem) {
    // The result is 0 on each path; what is really taken arrives later through RecieveResource.
    // For animated work this call only starts the clip, and the VFX handlers below do the taking.
    if (!CheckProducerOrSearchAgain()) return 0.0f;
    const CollectAnimationType anim = resourceProducer->animationType;
    if (anim != CollectAnimationType::none) SetCollectingAnimation(anim);
    // looting, and work without a clip (no animation events to take in), take at once
    if (anim == CollectAnimationType::Looting || anim == CollectAnimationType::none)
        AbstractResourceCollector::WantToTakeResource(toolItem);
    return 0.0f;
}

// Clip events can still fire after the survivor has turned to unloading or lost its entry. The VFX
// handlers ask this first, so that such an event takes nothing.
bool HumanCollector::IsCollectingAtProducer() const {
    return collectorActionType == CollectorActionType::collect && requiredItemCount;
}

void HumanCollector::ShowPickUpVFX() {
    if (!IsCollectingAtProducer() || !CheckProducerOrSearchAgain()) return;
    AbstractResourceProducer* p = resourceProducer.get();
    if (p->gameObject()->name().find(kGoldenNamePart) != std::string::npos && requiredItemCount) {
        // golden loot goes into the backpack in one go
        const float left = std::max(0.0f, p->GetRemainResourceCount(requiredItemCount->resourceType));
        TakeResource(std::clamp(requiredItemCount->count, 0.0f, left));
    } else {
        AbstractResourceCollector::WantToTakeResource(tool.get());
    }
    // The take may have used up the producer, so a second check starts the next search now and
    // does not wait for another clip event.
    CheckProducerOrSearchAgain();
}

void HumanCollector::ShowWoodChopVFX() {
    if (!IsCollectingAtProducer() || !CheckProducerOrSearchAgain()) return;
    // The relative turn of 2 degrees is played forward and back, so the two loops end at the angle
    // the target started from.
    if (Transform* target = agentTarget.get())
        Tween::LocalRotate(target, Vector3(0.0f, 0.0f, 2.0f), 0.1f).SetRelative().SetLoops(2, LoopType::Yoyo);
    if (ParticleSystem* ps = woodChopPS.get()) ps->Emit(15);
    AbstractResourceCollector::WantToTakeResource(tool.get());
    CheckProducerOrSearchAgain();
}

void HumanCollector::ShowHitStoneVFX() {
    if (!IsCollectingAtProducer() || !CheckProducerOrSearchAgain()) return;
    if (ParticleSystem* ps = stoneHitPS.get()) ps->Emit(50);
    AbstractResourceCollector::WantToTakeResource(tool.get());
}

void HumanCollector::ShowVFXAndPlaySound() {
    if (ISoundMusic* s = Sound()) s->PlaySound(survivor_looks::ToolSound(ToolType()));
}

void HumanCollector::StartLooting() {
    AbstractResourceProducer* p = resourceProducer.get();
    if (!p || !requiredItemCount) return;
    if (dynamic_cast<ISmallLootContainer*>(p)) {
        const ResourceType type = requiredItemCount->resourceType;
        // Three limits apply: what the producer gives at once, what is still required and what
        // remains. Giving 5 with 3 required and 2 remaining yields min(5, 3) = 3, clamped to 2.
        const float portion = std::min(p->GetResourceProduceCount(type), requiredItemCount->count);
        TakeResource(std::clamp(portion, 0.0f, std::max(0.0f, p->GetRemainResourceCount(type))));
    } else {
        WantToTakeResource(tool.get());
    }
    // The pointer from the top is not reused after the take; the reference is read again and the
    // container is started only if it still resolves.
    if (AbstractResourceProducer* still = resourceProducer.get())
        StartStopLootingContainer(dynamic_cast<ILootContainer*>(still), true);
}

// ---------------------------------------------------------------- receiving

void HumanCollector::RecieveResource(float count, float remainCount) {
    if (!requiredItemCount) return;
    AbstractResourceProducer* p = resourceProducer.get();
    if (p) StartStopLootingContainer(dynamic_cast<ILootContainer*>(p), false);

    if (p && dynamic_cast<ISmallLootContainer*>(p)) {
        // the container spills what it gives as loot on the ground: count it, fetch it later
        const ResourceType type = requiredItemCount->resourceType;
        CollectablesItemCount* tally = nullptr;
        for (auto& c : tempCollectedList)
            if (c.resourceType == type) tally = &c;
        if (!tally) {
            tempCollectedList.emplace_back(type, 0.0f);
            tally = &tempCollectedList.back();
        }
        tally->count += count;
        bool full = false;
        // When no capacity is given for this type, full stays false and only the tally and the
        // remainder can end the looting.
        if (const std::optional<float> capacity = GetBackPackCapacity(type)) full = backpackCollectedCount >= *capacity;
        // Approximately accepts a sum of float portions that ends a hair below the need. With a
        // need of 10 and portions of 4, the tally runs 4, 8, 12 and looting stops at the third.
        const bool enough = tally->count >= needResourceCount || Approximately(tally->count, needResourceCount);
        if (enough || remainCount <= 0.0f || full)
            ScheduleLetsCollectIt(0.2f);
        else
            StartLooting();
        return;
    }

    // The base class may move on to another entry. Holding the old one makes the pointer
    // comparison reliable, and a changed entry clears the tally, which counted towards the old
    // one.
    const std::shared_ptr<CollectablesItemCount> before = requiredItemCount;
    AbstractResourceCollector::RecieveResource(count, remainCount);
    if (requiredItemCount != before) tempCollectedList.clear();
}

void HumanCollector::OnReceiveResourceProcedure(ResourceType type, float count) {
    PutInBackpack(type);
    // the save keeps what backpacks carry, so that a restart delivers it
    Main* m = MainOrShared();
    // UnloadRoutine takes the delivered amount out of the save again, so additions here and
    // removals there have to stay paired.
    if (m && m->savingManager) m->savingManager->AddResourceToBackpack(type, count);
}

void HumanCollector::PutInBackpack(ResourceType type) {
    survivor_looks::ShowBackpackLoad(backpack.get(), type, backpackCollectedCount);
}

void HumanCollector::HideBackpack() { survivor_looks::HideBackpackLoad(backpack.get()); }

// ---------------------------------------------------------------- unloading

void HumanCollector::GoUnload() {
    if (AbstractResourceProducer* p = resourceProducer.get())
        if (p->gameObject()->name().find(kGoldenLootNamePart) != std::string::npos) p->reservedCollector.reset();
    // Set before the item check, so that even with no destination IsResourceProducerAvailable
    // reports false and clip events take nothing more.
    collectorActionType = CollectorActionType::unload;
    // the survivor is on its way out: a search scheduled before must not turn it round
    CancelInvoke("LetsCollectIt");
    ItemImprovement* item = craftItemPoint.get();
    if (!item) {
        Debug::LogError("HumanCollector " + gameObject()->name() + ": nowhere to unload (no destination item)");
        return;
    }
    std::shared_ptr<IScriptableObjectData> data = item->GetSOData();
    MoveToTarget(item->transform(), data ? data->GetStopingDistance() : 0.0f);
}

void HumanCollector::OnContainerIsFull() { GoUnload(); }

void HumanCollector::OnTaskCompleted() { GoUnload(); }

bool HumanCollector::OnResourceItemCollectingComplete() {
    // The test keeps a survivor already heading for the destination from being sent off a second
    // time.
    if (collectorActionType != CollectorActionType::unload) GoUnload();
    return false;
}

Routine HumanCollector::UnloadRoutine() {
    co_await WaitForSeconds{0.2};
    // The assignment may have changed during the wait. Only a collecting job, or no assignment at
    // all, goes on to unload.
    if (managerParams && managerParams->collectorActionType != CollectorActionType::collect) co_return;
    ItemImprovement* item = craftItemPoint.get();
    if (!item) {
        Debug::LogError("HumanCollector " + gameObject()->name() + ": the destination item is gone; nothing unloaded");
        co_return;
    }
    // The type is copied because it is needed again for ImproveLevelWithResource, after the
    // backpack has been cleared.
    const ResourceType arrived = backpackCollectedResource;
    item->ReceiveResource(arrived, backpackCollectedCount, true);
    if (Main* m = MainOrShared(); m && m->savingManager)
        m->savingManager->RemoveResourceFromBackpack(arrived, backpackCollectedCount);

    // Zeroed only now, because both the item and the save above read the amount from this field.
    backpackCollectedCount = 0.0f;
    backpackProducersList.clear();
    collectedList.clear();
    tempCollectedList.clear();
    HideBackpack();
    // Has to come before the removal of entries, since it reads requiredItemCount and still needs
    // the unfinished amount in it.
    ReturnRestOfPortion();
    RemoveUnavailableCollectItem();
    collectorActionType = CollectorActionType::collect;
    item->ImproveLevelWithResource(arrived);

    ResourceManager* rm = Scheduler();
    if (isNeedReturnCollectTasks && managerParams && managerParams->collectorActionType == CollectorActionType::collect &&
        rm) {
        // The copy keeps the order reachable below even if returning the tasks changes
        // managerParams.
        const std::shared_ptr<ResourceManagerParams> params = managerParams;
        rm->TryReturnUncollectedResourceTasks(this, GetRequiredListCopy());
        collectorActionType = CollectorActionType::idler;
        // If the collector at the head of the order's list had already finished its share, its
        // completion is reported again now that this survivor has handed back its remaining tasks.
        if (params->collectResourceTask && !params->collectResourceTask->collectorsList.empty()) {
            AbstractResourceCollector* first = params->collectResourceTask->collectorsList.front().get();
            if (first && first->managerParams &&
                first->managerParams->collectorActionType == CollectorActionType::collectFinished)
                rm->TaskCompleted(first, first->managerParams);
        }
        // Null goes in place of the assignment, because the open entries were offered back above
        // and there is no finished job to name.
        rm->TaskCompleted(this, nullptr);
        co_return;
    }

    // Entries left over send the survivor straight out again; with exactly one left the flag marks
    // it as the last. An empty list closes the job.
    if (!requiredList.empty()) {
        isWorkingOnLastRequaredItem = requiredList.size() == 1;
        LetsCollectIt();
    } else {
        CollectingComplete();
    }
    if (ISoundMusic* s = Sound()) {
        const bool unique = agentTarget && agentTarget->gameObject()->name() == kTrainResourcesStorageObject;
        s->PlaySound(unique ? SoundType::uniqueResourcesUnloadBackpack : SoundType::unloadBackpack);
    }
}

void HumanCollector::ReturnRestOfPortion() {
    const std::shared_ptr<CollectablesItemCount> entry = requiredItemCount;
    if (!entry || !managerParams || !managerParams->collectResourceTask) return;
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // amounts.
    if (!(entry->count > 0.0f) || Approximately(entry->count, 0.0f)) return;
    // the backpack filled before the portion was complete: the rest is still owed to the
    // order and goes back on its queue as a portion of its own
    managerParams->collectResourceTask->needCollectablesQueue.push_back(
        CollectablesItemCount(entry->resourceType, entry->count));
    entry->count = 0.0f;  // it no longer belongs to this survivor's entry
}

void HumanCollector::CollectingComplete() {
    HideBackpack();
    if (managerParams) managerParams->collectorActionType = CollectorActionType::collectFinished;
    collectorActionType = CollectorActionType::collectFinished;
    isBusy = false;
    collectedList.clear();
    tempCollectedList.clear();
    // Comes last: the survivor is already free and its lists are empty, so a new job given during
    // this call is not overwritten by the cleanup.
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, managerParams);
}

}  // namespace ash
