#include "survivors/HumanCollector.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/Main.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/AbstractStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceProducerSO.h"
#include "producers/ClickablesContainersHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/ISmallLootContainer.h"

namespace ash {

namespace {

// the work animation bools a stop switches off ("Run" and "Crafting" are not work)
constexpr const char* kWorkBools[] = {"PickUp",          "Hacking",         "Looting", "ShovelWorking", "CrowbarWorking",
                                      "CanisterWorking", "PicklockWorking", "BatKick", "Chop"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string ResName(ResourceType t) { return std::string(EnumName(t)); }

}  // namespace

HumanCollector::HumanCollector(const HumanCollector& o)
    : AbstractResourceCollector(o),
      backpack(o.backpack),
      toolsFolder(o.toolsFolder),
      woodChopPS(o.woodChopPS),
      stoneHitPS(o.stoneHitPS),
      isNeedReturnCollectTasks(o.isNeedReturnCollectTasks),
      dontReactYouAreIdler(o.dontReactYouAreIdler) {}

Main* HumanCollector::MainOrShared() const { return main ? main.get() : Main::shared.get(); }

ResourceManager* HumanCollector::Scheduler() const {
    return resourceManager ? resourceManager.get() : ResourceManager::shared.get();
}

ISoundMusic* HumanCollector::Sound() const { return soundMusic.get(); }

// ---------------------------------------------------------------- engine calls

void HumanCollector::Start() {
    AbstractResourceCollector::Start();
    animator = Ref<Animator>(GetComponentInChildren<Animator>(true));
    HideBackpack();
    if (Main* m = MainOrShared()) {
        humanCraft = Ref<ItemImprovement>(m->GetCraftItemImprovement(ResourceType::human));
        canister = Ref<ItemImprovement>(m->GetCraftItemImprovement(ResourceType::canister));
    }
    idleReportInterval = static_cast<float>(RandomRange::Range(40, 60));
}

void HumanCollector::Update() {
    NavMeshAgent* a = agent.get();
    if (inMoving && a && a->enabled() && !a->pathPending()) {
        const float remaining = a->remainingDistance();
        if (remaining <= a->stoppingDistance + 0.1f || IsStuckWithinReach(remaining)) AgentReachedDestination();
    }
    CheckProducerLost();
    if (Animator* an = animator.get()) {
        const bool wantsToMove = a && a->enabled() && !(a->desiredVelocity() == Vector3::zero());
        an->SetBool("Run", wantsToMove);
    }
}

void HumanCollector::FixedUpdate() {
    NavMeshAgent* a = agent.get();
    if (a && a->enabled() && agentTarget && a->remainingDistance() < agentStopingDistance + 0.5f) ObjectFinishTurning();
    if (isBusy) {
        idleCounter = 0;
        return;
    }
    ++idleCounter;
    if (static_cast<float>(idleCounter) > idleReportInterval) ReportIAmIdler();
}

bool HumanCollector::CallMethod(std::string_view name) {
    if (name == "ShowPickUpVFX") ShowPickUpVFX();
    else if (name == "ShowWoodChopVFX") ShowWoodChopVFX();
    else if (name == "ShowHitStoneVFX") ShowHitStoneVFX();
    else if (name == "ShowVFXAndPlaySound") ShowVFXAndPlaySound();
    else if (name == "SetEnable") SetEnable();
    else if (name == "StopCollectingAnimations") StopCollectingAnimations();
    else return AbstractResourceCollector::CallMethod(name);
    return true;
}

bool HumanCollector::IsStuckWithinReach(float remaining) {
    // survivors crowding one target block each other's standing points: one that is close
    // to the target and has stopped getting nearer its point is as good as there
    constexpr float kProgressStep = 0.1f;  // metres that count as progress
    constexpr double kStallSeconds = 1.0;  // without progress
    constexpr float kReach = 1.0f;         // metres beyond the stopping distance
    const double now = engine().time();
    if (remaining < moveBestRemaining_ - kProgressStep) {
        moveBestRemaining_ = remaining;
        moveProgressAt_ = now;
        return false;
    }
    if (now - moveProgressAt_ < kStallSeconds) return false;
    Transform* target = agentTarget.get();
    if (!target) return false;
    const Vector3 here = transform()->position();
    const Vector3 there = target->position();
    const float dx = here.x - there.x, dz = here.z - there.z;
    if (std::sqrt(dx * dx + dz * dz) > std::max(agentStopingDistance, 0.0f) + kReach) return false;
    // it works where it stands: the agent stops pushing towards the blocked point
    if (NavMeshAgent* a = agent.get()) a->SetDestination(here);
    return true;
}

void HumanCollector::ObjectFinishTurning() {
    Transform* self = transform();
    Transform* target = agentTarget.get();
    if (!self || !target) return;
    const Vector3 local = self->InverseTransformPoint(target->position());
    if (local.x == 0.0f && local.z == 0.0f) return;
    float angle = std::atan2(local.x, local.z) * 57.29578f;
    angle = std::clamp(angle, -6.0f, 6.0f);
    self->SetRotation(self->rotation() * Quaternion::Euler(0.0f, angle, 0.0f));
}

void HumanCollector::ReportIAmIdler() {
    idleCounter = 0;
    if (!isEnable) return;
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, nullptr);
}

// ---------------------------------------------------------------- skills and speeds

std::shared_ptr<CollectorCraftData> HumanCollector::Skills() const {
    if (auto* holder = dynamic_cast<ICollectorCraftDataHolder*>(humanCraft.get())) return holder->GetCollectorCraftData();
    return nullptr;
}

bool HumanCollector::SpeedParameters(float& levelCount, float& maxMovementSpeed) const {
    ItemImprovement* item = humanCraft.get();
    std::shared_ptr<IScriptableObjectData> data = item ? item->GetSOData() : nullptr;
    if (!data) {
        Debug::LogError("HumanCollector: the scene has no survivor craft item (type human) with designer data; "
                        "skills give no bonus");
        return false;
    }
    // parsed once by the asset, which also logs a missing tag once: skills then give no bonus
    const std::optional<float> n = data->GetFloatTag("levelCount");
    const std::optional<float> s = data->GetFloatTag("maxMovementSpeed");
    if (!n || !s) return false;
    levelCount = *n;
    maxMovementSpeed = *s;
    return true;
}

void HumanCollector::SetAnimationSpeed(CollectAnimationType type) {
    collectAnimationType = type;
    Main* m = MainOrShared();
    const float mult = m ? m->speedMultiplayer : 1.0f;
    float bonus = 0.0f;
    float n = 0.0f, s = 0.0f;
    if (SpeedParameters(n, s) && n > 0.0f) {
        float lv = 1.0f;
        if (type == CollectAnimationType::PickUp || type == CollectAnimationType::Movement) {
            std::shared_ptr<CollectorCraftData> skills = Skills();
            lv = skills ? static_cast<float>(skills->movementLevel) : 0.0f;
        }
        bonus = s / n * std::min(std::max(lv, 0.0f), n);
    }
    if (NavMeshAgent* a = agent.get()) a->speed = (mult == 1.0f ? 0.0f : mult) + bonus + 3.5f;
    if (Animator* an = animator.get()) an->SetSpeed((bonus + 1.0f) * mult);
}

float HumanCollector::GetCraftTime(float baseTime) {
    float n = 0.0f, s = 0.0f;
    if (!SpeedParameters(n, s) || n <= 0.0f) return baseTime;
    std::shared_ptr<CollectorCraftData> skills = Skills();
    const float craftLevel = skills ? static_cast<float>(skills->craftLevel) : 0.0f;
    return baseTime - (baseTime / n) * std::min(std::max(craftLevel, 0.0f), n);
}

std::optional<float> HumanCollector::GetBackPackCapacity(ResourceType type) {
    if (type != ResourceType::fuel) return AbstractResourceCollector::GetBackPackCapacity(type);
    ItemImprovement* c = canister.get();
    std::shared_ptr<IScriptableObjectData> data = c ? c->GetSOData() : nullptr;
    if (!data) {
        Debug::LogError("GetBackPackCapacity: no canister craft item to carry fuel in");
        return std::nullopt;
    }
    return data->GetTakeResourceCount() * static_cast<float>(c->level);
}

// ---------------------------------------------------------------- animations

void HumanCollector::StopCollectingAnimations() {
    if (Animator* an = animator.get())
        for (const char* b : kWorkBools) an->SetBool(b, false);
}

void HumanCollector::SetCollectingAnimation(CollectAnimationType type) {
    SetAnimationSpeed(type);
    if (type == CollectAnimationType::PickUp) {
        // survivors picking up side by side do not move in step
        StartCoroutine(TriggerAfter(type, RandomRange::Range(0.0f, 0.3f)));
        return;
    }
    if (Animator* an = animator.get()) an->SetTrigger(EnumName(type));
}

Routine HumanCollector::TriggerAfter(CollectAnimationType type, float delay) {
    co_await WaitForSeconds{delay};
    if (Animator* an = animator.get()) an->SetTrigger(EnumName(type));
}

void HumanCollector::StartStopOpeningLootContainer(ILootContainer* container, bool isOpening) {
    if (!container) return;
    const std::vector<SoundType> sounds = container->GetSoundTypes();
    if (sounds.empty()) return;
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(sounds[0], isOpening, this);
}

void HumanCollector::StartStopLootingContainer(ILootContainer* container, bool isLooting) {
    if (!container) return;
    const std::vector<SoundType> sounds = container->GetSoundTypes();
    if (sounds.size() < 3) return;
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(sounds[2], isLooting, this);
}

// ---------------------------------------------------------------- producers

bool HumanCollector::IsResourceProducerAvailable() {
    if (collectorActionType == CollectorActionType::unload) return false;
    AbstractResourceProducer* p = resourceProducer.get();
    if (p && p->isEnable && (!requiredItemCount || p->CanProduce(requiredItemCount->resourceType))) return true;
    StopCollectingAnimations();
    ScheduleLetsCollectIt(0.2f);
    return false;
}

void HumanCollector::CheckProducerLost() {
    if (collectorActionType != CollectorActionType::collect || inMoving || !requiredItemCount) return;
    if (!resourceProducer.lifeBlock()) return;  // no producer in hand
    AbstractResourceProducer* p = resourceProducer.get();
    if (p && p->gameObject()->activeInHierarchy()) return;
    if (IsInvoking("LetsCollectIt")) return;  // a search is already on its way
    // the producer was destroyed or put away while it worked for us: its portions died
    // with it and no answer will come
    if (p && p->reservedCollector.get() == this) p->reservedCollector.reset();
    resourceProducer.reset();
    IsResourceProducerAvailable();
}

void HumanCollector::LetsCollectIt() {
    if (!requiredItemCount) return;  // the entry was finished or handed back meanwhile
    isBusy = true;
    const ResourceType type = requiredItemCount->resourceType;
    Main* m = MainOrShared();

    std::vector<AbstractResourceProducer*> candidates;
    for (AbstractResourceProducer* p : engine().scene().FindObjectsOfType<AbstractResourceProducer>())
        if (p->CanProduce(type)) candidates.push_back(p);

    // never fetch from the storage being filled
    const bool fillingStorage = managerParams && !managerParams->collectResourceTask;
    const bool destinationKeepsType = m && craftItemPoint && craftItemPoint.get() == m->GetStorageWithThisResource(type);
    if (fillingStorage || destinationKeepsType) {
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if ((*it)->GetComponent<AbstractStorage>()) {
                candidates.erase(it);
                break;
            }
    }

    auto priorityOf = [](AbstractResourceProducer* p) { return p->SOData ? p->SOData->priority : 0.0f; };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](AbstractResourceProducer* a, AbstractResourceProducer* b) { return priorityOf(a) > priorityOf(b); });
    std::vector<AbstractResourceProducer*> kept;
    bool barSet = false;
    float bar = 0.0f;
    for (AbstractResourceProducer* p : candidates) {
        AbstractResourceCollector* holder = p->reservedCollector.get();
        if (holder && holder != this) continue;
        if (!barSet) {
            bar = priorityOf(p);
            barSet = true;
        }
        if (priorityOf(p) == bar) kept.push_back(p);
    }
    if (barSet && bar < 0.0f) kept.clear();

    AbstractResourceProducer* chosen = nullptr;
    float best = 0.0f;
    const Vector3 here = transform()->position();
    for (AbstractResourceProducer* p : kept) {
        const float d = Vector3::Distance(here, p->transform()->position());
        if (!chosen || d < best) {
            chosen = p;
            best = d;
        }
    }

    if (chosen) {
        resourceProducer = Ref<AbstractResourceProducer>(chosen);
        if (chosen->gameObject()->layer() == 6) chosen->reservedCollector = Ref<AbstractResourceCollector>(this);
        backpackProducersList.emplace_back(chosen);
        ShowTools(type, true);
        MoveToTarget(chosen->transform(), chosen->GetStopDistance(type));
        return;
    }

    if (!managerParams) return;
    if (managerParams->SOData)
        Debug::LogError("Resource Not Founded: " + ResName(type) + ", CraftItem: " + ResName(craftItem));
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
    const std::shared_ptr<ResourceManagerParams> job = managerParams;
    co_await WaitForSeconds{3.0};
    // the retry belongs to the job it was started for: a survivor sent elsewhere meanwhile
    // (a move order, a new job, gone idle) does not search for it any more
    if (managerParams != job || collectorActionType != CollectorActionType::collect) co_return;
    LetsCollectIt();
}

void HumanCollector::ShowTools(ResourceType type, bool checkAvalability) {
    Main* m = MainOrShared();
    if (checkAvalability) {
        type = ResourceType::none;
        AbstractResourceProducer* p = resourceProducer.get();
        if (p && p->SOData) {
            const std::vector<NeedResource> needs = p->SOData->GetNeedResourceList();
            if (!needs.empty()) type = needs.front().collectablesItemCount.resourceType;
        }
        if (type != ResourceType::none && !(m && m->HaveAnyStorageThisResource(type, 1.0f))) type = ResourceType::none;
    }
    tool = Ref<ItemImprovement>(type == ResourceType::none || !m ? nullptr : m->GetCraftItemImprovement(type));
    if (Transform* folder = toolsFolder.get()) {
        const std::string name = ResName(type);
        for (Transform* child : folder->children()) child->gameObject()->SetActive(false);
        for (Transform* child : folder->children())
            if (child->gameObject()->name() == name) child->gameObject()->SetActive(true);
    }
}

ResourceType HumanCollector::ToolType() const {
    ItemImprovement* t = tool.get();
    if (!t) return ResourceType::none;
    std::shared_ptr<IScriptableObjectData> data = t->GetSOData();
    return data ? data->GetCraftItem() : ResourceType::none;
}

// ---------------------------------------------------------------- taking

float HumanCollector::WantToTakeResource(ItemImprovement* toolItem) {
    if (!IsResourceProducerAvailable()) return 0.0f;
    const CollectAnimationType anim = resourceProducer->animationType;
    if (anim != CollectAnimationType::none) SetCollectingAnimation(anim);
    // looting, and work without a clip (no animation events to take in), take at once
    if (anim == CollectAnimationType::Looting || anim == CollectAnimationType::none)
        AbstractResourceCollector::WantToTakeResource(toolItem);
    return 0.0f;
}

bool HumanCollector::IsCollectingAtProducer() const {
    return collectorActionType == CollectorActionType::collect && requiredItemCount;
}

void HumanCollector::ShowPickUpVFX() {
    if (!IsCollectingAtProducer() || !IsResourceProducerAvailable()) return;
    AbstractResourceProducer* p = resourceProducer.get();
    if (p->gameObject()->name().find("Golden") != std::string::npos && requiredItemCount) {
        // golden loot goes into the backpack in one go
        const float left = std::max(0.0f, p->GetRemainResourceCount(requiredItemCount->resourceType));
        TakeResource(std::clamp(requiredItemCount->count, 0.0f, left));
    } else {
        AbstractResourceCollector::WantToTakeResource(tool.get());
    }
    IsResourceProducerAvailable();
}

void HumanCollector::ShowWoodChopVFX() {
    if (!IsCollectingAtProducer() || !IsResourceProducerAvailable()) return;
    if (Transform* target = agentTarget.get())
        Tween::LocalRotate(target, Vector3(0.0f, 0.0f, 2.0f), 0.1f).SetRelative().SetLoops(2, LoopType::Yoyo);
    if (ParticleSystem* ps = woodChopPS.get()) ps->Emit(15);
    AbstractResourceCollector::WantToTakeResource(tool.get());
    IsResourceProducerAvailable();
}

void HumanCollector::ShowHitStoneVFX() {
    if (!IsCollectingAtProducer() || !IsResourceProducerAvailable()) return;
    if (ParticleSystem* ps = stoneHitPS.get()) ps->Emit(50);
    AbstractResourceCollector::WantToTakeResource(tool.get());
}

void HumanCollector::ShowVFXAndPlaySound() {
    SoundType sound = SoundType::none;
    switch (ToolType()) {
        case ResourceType::axe: sound = SoundType::chopWood; break;
        case ResourceType::pickaxe: sound = SoundType::chopStone; break;
        case ResourceType::bat: sound = SoundType::kickZombie; break;
        default: break;
    }
    if (ISoundMusic* s = Sound()) s->PlaySound(sound);
}

void HumanCollector::StartLooting() {
    AbstractResourceProducer* p = resourceProducer.get();
    if (!p || !requiredItemCount) return;
    if (dynamic_cast<ISmallLootContainer*>(p)) {
        const ResourceType type = requiredItemCount->resourceType;
        const float portion = std::min(p->GetResourceProduceCount(type), requiredItemCount->count);
        TakeResource(std::clamp(portion, 0.0f, std::max(0.0f, p->GetRemainResourceCount(type))));
    } else {
        WantToTakeResource(tool.get());
    }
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
        if (const std::optional<float> capacity = GetBackPackCapacity(type)) full = backpackCollectedCount >= *capacity;
        const bool enough = tally->count >= needResourceCount || Approximately(tally->count, needResourceCount);
        if (enough || remainCount <= 0.0f || full)
            ScheduleLetsCollectIt(0.2f);
        else
            StartLooting();
        return;
    }

    const std::shared_ptr<CollectablesItemCount> before = requiredItemCount;
    AbstractResourceCollector::RecieveResource(count, remainCount);
    if (requiredItemCount != before) tempCollectedList.clear();
}

void HumanCollector::OnReceiveResourceProcedure(ResourceType type, float count) {
    PutInBackpack(type);
    // the save keeps what backpacks carry, so that a restart delivers it
    Main* m = MainOrShared();
    if (m && m->savingManager) m->savingManager->AddResourceToBackpack(type, count);
}

void HumanCollector::PutInBackpack(ResourceType type) {
    if (type == ResourceType::fuel) return;
    Transform* bag = backpack.get();
    if (!bag) return;
    const std::string name = Lower(ResName(type));
    int toShow = static_cast<int>(std::floor(backpackCollectedCount));
    for (Transform* child : bag->children()) {
        if (toShow <= 0) break;
        if (Lower(child->gameObject()->name()).find(name) == std::string::npos) continue;
        child->gameObject()->SetActive(true);
        --toShow;
    }
}

void HumanCollector::HideBackpack() {
    if (Transform* bag = backpack.get())
        for (Transform* child : bag->children()) child->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- unloading

void HumanCollector::GoUnload() {
    if (AbstractResourceProducer* p = resourceProducer.get())
        if (p->gameObject()->name().find("GoldenLoot") != std::string::npos) p->reservedCollector.reset();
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
    if (collectorActionType != CollectorActionType::unload) GoUnload();
    return false;
}

Routine HumanCollector::UnloadRoutine() {
    co_await WaitForSeconds{0.2};
    if (managerParams && managerParams->collectorActionType != CollectorActionType::collect) co_return;
    ItemImprovement* item = craftItemPoint.get();
    if (!item) {
        Debug::LogError("HumanCollector " + gameObject()->name() + ": the destination item is gone; nothing unloaded");
        co_return;
    }
    const ResourceType arrived = backpackCollectedResource;
    item->ReceiveResource(arrived, backpackCollectedCount, true);
    if (Main* m = MainOrShared(); m && m->savingManager)
        m->savingManager->RemoveResourceFromBackpack(arrived, backpackCollectedCount);

    backpackCollectedCount = 0.0f;
    backpackProducersList.clear();
    collectedList.clear();
    tempCollectedList.clear();
    HideBackpack();
    ReturnRestOfPortion();
    RemoveUnavailableCollectItem();
    collectorActionType = CollectorActionType::collect;
    item->ImproveLevelWithResource(arrived);

    ResourceManager* rm = Scheduler();
    if (isNeedReturnCollectTasks && managerParams && managerParams->collectorActionType == CollectorActionType::collect &&
        rm) {
        const std::shared_ptr<ResourceManagerParams> params = managerParams;
        rm->TryReturnUncollectedResourceTasks(this, GetRequiredListCopy());
        collectorActionType = CollectorActionType::idler;
        if (params->collectResourceTask && !params->collectResourceTask->collectorsList.empty()) {
            AbstractResourceCollector* first = params->collectResourceTask->collectorsList.front().get();
            if (first && first->managerParams &&
                first->managerParams->collectorActionType == CollectorActionType::collectFinished)
                rm->TaskCompleted(first, first->managerParams);
        }
        rm->TaskCompleted(this, nullptr);
        co_return;
    }

    if (!requiredList.empty()) {
        isWorkingOnLastRequaredItem = requiredList.size() == 1;
        LetsCollectIt();
    } else {
        CollectingComplete();
    }
    if (ISoundMusic* s = Sound()) {
        const bool unique = agentTarget && agentTarget->gameObject()->name() == "TrainResourcesStorage";
        s->PlaySound(unique ? SoundType::uniqueResourcesUnloadBackpack : SoundType::unloadBackpack);
    }
}

void HumanCollector::ReturnRestOfPortion() {
    const std::shared_ptr<CollectablesItemCount> entry = requiredItemCount;
    if (!entry || !managerParams || !managerParams->collectResourceTask) return;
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
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, managerParams);
}

// ---------------------------------------------------------------- crafting

void HumanCollector::UpgradeItem() {
    std::shared_ptr<ResourceManagerParams> params = managerParams;
    if (!params) {
        Debug::LogError("UpgradeItem: " + gameObject()->name() + " has no assignment");
        return;
    }
    ResourceManager* rm = Scheduler();
    ItemImprovement* item = params->itemImprovement.get();
    if (params->SOData && params->SOData->GetCraftItem() == ResourceType::human) {
        // upgrading the survivors themselves needs no walk
        craftItemPoint = params->itemImprovement;
        params->collectorActionType = CollectorActionType::collectFinished;
        collectorActionType = CollectorActionType::collectFinished;
        isBusy = false;
        if (rm) rm->TaskCompleted(this, params);
        return;
    }
    if (!item) {
        Debug::LogError("UpgradeItem: the assignment of " + gameObject()->name() + " names no craft item");
        return;
    }
    collectorActionType = params->collectorActionType;
    if (params->SOData) craftItem = params->SOData->GetCraftItem();
    craftItemPoint = params->itemImprovement;
    item->OnAssemblingComplete.Subscribe(this, &HumanCollector::OnAssemblingComplete);
    isBusy = true;
    MoveToTarget(item->transform(), params->SOData ? params->SOData->GetStopingDistance() : 0.0f);
}

SoundType HumanCollector::CraftLoopSound(ItemImprovement* item) const {
    return item && item->IsIStorageItem() ? SoundType::craftingInstruments : SoundType::craftingBuildings;
}

void HumanCollector::StartCrafting() {
    AbstractResourceCollector::StartCrafting();
    ItemImprovement* item = craftItemPoint.get();
    if (!item && managerParams) {
        craftItemPoint = managerParams->itemImprovement;
        item = craftItemPoint.get();
    }
    if (!item) {
        Debug::LogError("StartCrafting: " + gameObject()->name() + " has no item to craft");
        return;
    }
    if (!item->OnAssemblingComplete.Contains(this, &HumanCollector::OnAssemblingComplete))
        item->OnAssemblingComplete.Subscribe(this, &HumanCollector::OnAssemblingComplete);
    item->IncreaseAssemblingCount();
    OnAssemblingStart();
    craftLoopSound_ = CraftLoopSound(item);
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(craftLoopSound_, true, this);
}

void HumanCollector::OnAssemblingStart() {
    if (Animator* an = animator.get()) an->SetBool("Crafting", true);
    isBusy = true;
}

void HumanCollector::OnAssemblingComplete() {
    if (Animator* an = animator.get()) an->SetBool("Crafting", false);
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(craftLoopSound_, false, this);
    if (ItemImprovement* item = craftItemPoint.get()) {
        item->OnAssemblingStart.Unsubscribe(this, &HumanCollector::OnAssemblingStart);
        item->OnAssemblingComplete.Unsubscribe(this, &HumanCollector::OnAssemblingComplete);
    }
    if (managerParams) managerParams->collectorActionType = CollectorActionType::craftFinished;
    CraftComplete();
}

void HumanCollector::CraftComplete() {
    isBusy = false;
    craftItemPoint.reset();
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, managerParams);
}

// ---------------------------------------------------------------- moving

void HumanCollector::MoveToTarget(Transform* target, float stoppingDistance) {
    if (!target) {
        Debug::LogError("MoveToTarget: " + gameObject()->name() + " was sent to no target");
        return;
    }
    agentTarget = Ref<Transform>(target);
    agentStopingDistance = stoppingDistance;
    moveBestRemaining_ = std::numeric_limits<float>::infinity();
    moveProgressAt_ = engine().time();
    const Vector3 destination = stoppingDistance > 0.0f ? CalculateCirclePoint(target, stoppingDistance) : target->position();
    circlePoint = destination;
    NavMeshAgent* a = agent.get();
    if (a && a->enabled()) a->SetDestination(destination);
    if (Vector3::Distance(transform()->position(), destination) > stoppingDistance + 0.1f)
        StartCoroutine(RunToPoint());
    else
        inMoving = true;  // already there: the arrival is noticed next frame
    if (a) a->stoppingDistance = 0.5f;
    StopCollectingAnimations();
    // the tutorial's camera follows the survivor that starts moving now
    if (ITutorial* t = TutorialRunner(); t && t->HaveCurrentStepThisTag("waitForPersIdle0"))
        t->SetStepCameraTarget(t->GetStep(), transform(), false);
}

Routine HumanCollector::RunToPoint() {
    SetAnimationSpeed(CollectAnimationType::Movement);
    inMoving = true;
    co_await NextFrame{};
    isCirclePointResolved = false;
}

Vector3 HumanCollector::CalculateCirclePoint(Transform* target, float stoppingDistance) {
    Transform* node = target;
    if (auto* container = target->gameObject()->GetComponent<ILootContainer>())
        if (Transform* open = container->GetOpenPoint()) node = open;
    Main* m = MainOrShared();
    if (!m) {
        Debug::LogError("CalculateCirclePoint: no game context in the scene; walking to the target itself");
        return node->position();
    }
    const Vector3 p = m->GetAgentCirclePosition(node, stoppingDistance, this, 10.0f);
    isCirclePointResolved = true;
    return p;
}

void HumanCollector::AgentReachedDestination() {
    if (!inMoving) return;
    inMoving = false;
    switch (collectorActionType) {
        case CollectorActionType::collect:
            if (IsResourceProducerAvailable()) {
                const CollectAnimationType anim = resourceProducer->animationType;
                if (anim != CollectAnimationType::none) SetCollectingAnimation(anim);
                if (anim == CollectAnimationType::Looting) StartLooting();
                // no work clip, so no animation event will take: take at once
                if (anim == CollectAnimationType::none) WantToTakeResource(tool.get());
            }
            break;
        case CollectorActionType::craft: CollectingComplete(); break;
        case CollectorActionType::unload: StartCoroutine(UnloadRoutine()); break;
        case CollectorActionType::move: MovingTaskComlete(); break;
        default: break;
    }
    // a new survivor has joined the others in the lobby
    Main* m = MainOrShared();
    ITutorial* t = TutorialRunner();
    if (m && t && m->resourceCollectorsList.size() >= 2 && agentTarget && agentTarget == m->lobbyPoint.get() &&
        t->HaveCurrentStepThisTag("newPersArrived"))
        t->SignalCurrentStep();
}

// ---------------------------------------------------------------- move orders, idling, spawning

void HumanCollector::StartMovingTask() {
    std::shared_ptr<ResourceManagerParams> params = managerParams;
    if (!params || !params->collectResourceTask) {
        Debug::LogError("StartMovingTask: " + gameObject()->name() + " has no move order");
        return;
    }
    const std::shared_ptr<CollectResourceTask> task = params->collectResourceTask;
    collectorActionType = params->collectorActionType;
    inMoving = false;
    isBusy = true;
    // a search scheduled for an earlier job must not turn the survivor from its way
    CancelInvoke("LetsCollectIt");
    const float stop = task->SOData ? task->SOData->GetStopingDistance() : 1.0f;
    StartCoroutine(MoveAfter(task->target, stop, 0.1f));
    // going to open a container: the tool it takes is in hand from the start
    Transform* target = task->target.get();
    ILootContainer* container = target ? target->gameObject()->GetComponentInParent<ILootContainer>(true) : nullptr;
    ClickablesContainersHandler* handler =
        clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared.get();
    if (container && handler) {
        const std::shared_ptr<IScriptableObjectData> data = container->GetSOData();
        const bool isProducer = dynamic_cast<AbstractResourceProducer*>(container) != nullptr;
        ShowTools(isProducer ? handler->CheckConditions(data.get()) : handler->CheckOtherConditions(data.get()), false);
    }
}

Routine HumanCollector::MoveAfter(Ref<Transform> target, float stoppingDistance, float delay) {
    co_await WaitForSeconds{delay};
    if (Transform* t = target.get())
        MoveToTarget(t, stoppingDistance);
    else
        Debug::LogError("StartMovingTask: the move order's target is gone");
}

void HumanCollector::MovingTaskComlete() {
    if (managerParams) managerParams->collectorActionType = CollectorActionType::moveFinished;
    collectorActionType = CollectorActionType::moveFinished;
    isBusy = false;
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, managerParams);
}

void HumanCollector::YouAreIdler() {
    NavMeshAgent* a = agent.get();
    Main* m = MainOrShared();
    Transform* lobby = m ? m->lobbyPoint.get() : nullptr;
    if (!a || !a->enabled() || !lobby) return;
    if (Vector3::Distance(transform()->position(), lobby->position()) < 1.5f) return;
    collectorActionType = CollectorActionType::none;
    isBusy = false;
    if (!dontReactYouAreIdler) MoveToTarget(lobby, 2.0f);
    if (ITutorial* t = TutorialRunner();
        t && t->IsTutorialActive() && t->GetCurrentStepTag().find("waitForPersIdle") != std::string::npos)
        t->SignalCurrentStep();
}

void HumanCollector::SetEnable() {
    if (isEnable) return;
    isEnable = true;
    if (collectorData) collectorData->isEnable = true;
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->enabled = false;
}

void HumanCollector::OnSpawnProcedure(std::shared_ptr<CollectorData> data) {
    SetRefs();
    if (data) {
        collectorData = data;
        isEnable = data->isEnable;
        transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    } else {
        isBusy = false;
        StartCoroutine(GoToLobbyWhenAgentReady());
    }
    if (!collectorData) collectorData = std::make_shared<CollectorData>();
    if (!collectorData->id || collectorData->id->empty()) collectorData->id = RandomRange::NewGuid();
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive()) {
        const int arrived = t->GetStepByTag("newPersArrived");
        if (arrived == t->GetStep() + 1) StartCoroutine(BecomeCameraTargetOfStep(arrived));
    }
}

Routine HumanCollector::BecomeCameraTargetOfStep(int index) {
    // waits for the step (a jump past it ends the wait without a target)
    co_await WaitUntil{[this, index] {
        ITutorial* t = TutorialRunner();
        return !t || t->GetStep() >= index;
    }};
    if (ITutorial* t = TutorialRunner(); t && t->GetStep() == index) t->SetStepCameraTarget(index, transform(), true);
}

Routine HumanCollector::GoToLobbyWhenAgentReady() {
    co_await WaitUntil{[this] { return agent.get() != nullptr; }};
    Main* m = MainOrShared();
    if (Transform* lobby = m ? m->lobbyPoint.get() : nullptr) MoveToTarget(lobby, 2.0f);
}

// ---------------------------------------------------------------- dump

void HumanCollector::DumpState(nlohmann::json& out) const {
    AbstractResourceCollector::DumpState(out);
    out["circlePoint"] = {circlePoint.x, circlePoint.y, circlePoint.z};
    out["agentTarget"] = agentTarget ? WriteObjectRef(agentTarget.get()) : nlohmann::json();
    out["inMoving"] = inMoving;
    out["idleCounter"] = idleCounter;
    out["collectAnimationType"] = std::string(EnumName(collectAnimationType));
    out["tempCollectedList"] = FieldIO<std::vector<CollectablesItemCount>>::Write(tempCollectedList);
    out["idleReportInterval"] = idleReportInterval;
}

}  // namespace ash
