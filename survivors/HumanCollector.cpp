/*
 * Runs a survivor as a state machine over collectorActionType. A job or order sets the state and
 * leads to MoveToTarget, Update notices the arrival, and AgentReachedDestination starts the work
 * that belongs to the state. inMoving joins these steps: it is set when a walk begins and cleared
 * when its arrival is acted on. FixedUpdate turns the survivor to agentTarget when near and counts
 * the steps spent not busy until the next idle report. Speeds and craft time come from the
 * survivor craft item's designer data and the skill record, both reached through the item that
 * Start looks up.
 */
#include "survivors/HumanCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Main.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/LootContainerSounds.h"
#include "core/vocabulary/ISoundMusic.h"
#include "core/vocabulary/ITutorial.h"
#include "craft/ItemImprovement.h"
#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/log/DebugLog.h"
#include "platform/math/SameBits.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/CollectorCraftDataOps.h"
#include "survivors/SurvivorLooks.h"
#include "survivors/SurvivorSpeeds.h"

namespace ash {

// The members listed are the ones Describe names for this class, so a new designer field needs an
// entry in both places or copies lose it. Walk state, the cached turn and the craft items start at
// their defaults; Start looks the items up again.
HumanCollector::HumanCollector(const HumanCollector& o)
    : AbstractResourceCollector(o),
      backpack(o.backpack),
      toolsFolder(o.toolsFolder),
      woodChopPS(o.woodChopPS),
      stoneHitPS(o.stoneHitPS),
      isNeedReturnCollectTasks(o.isNeedReturnCollectTasks),
      dontReactYouAreIdler(o.dontReactYouAreIdler) {}

Main* HumanCollector::MainOrShared() const { return main ? main.get() : Main::shared(*this); }

ResourceManager* HumanCollector::Scheduler() const {
    return resourceManager ? resourceManager.get() : ResourceManager::shared(*this);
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
    // Drawn per survivor, which spreads the idle reports of survivors spawned together over
    // different physics steps.
    idleReportInterval = static_cast<float>(RandomRange::Range(40, 60));
}

void HumanCollector::Update() {
    NavMeshAgent* a = agent.get();
    // While a path is still being computed, the remaining distance does not describe the new walk,
    // and an arrival could be concluded at its start.
    if (inMoving && a && a->enabled() && !a->pathPending()) {
        const float remaining = a->remainingDistance();
        // MoveToTarget sets the agent's stopping distance to 0.5, so arrival counts from 0.6 m.
        // The stall test runs when that fails, and it also records progress, so it has to be asked
        // during the walk and not just at its end.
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
    // Uses the distance asked for the walk, not the agent's own: with 2 m asked, turning begins
    // below 2.5 m remaining.
    if (a && a->enabled() && agentTarget && a->remainingDistance() < agentStopingDistance + 0.5f) ObjectFinishTurning();
    if (isBusy) {
        idleCounter = 0;
        return;
    }
    ++idleCounter;
    // The comparison is strict: with an interval of 40 the report comes on the 41st idle step, and
    // ReportIAmIdler then starts the count again.
    if (static_cast<float>(idleCounter) > idleReportInterval) ReportIAmIdler();
}

// The strings must match the names that animation events and timed calls carry, so renaming a
// method here means keeping its string or changing the callers. Other names go to the base, whose
// answer is returned.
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
    // Progress is measured from the nearest distance so far, not from the last frame, so slow
    // creeping still adds up. From a best of 3.0 m, 2.95 m does not count, while 2.85 m does and
    // restarts the one-second clock.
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
    // Height is left out, and the distance is taken to the target itself, not to the blocked
    // standing point. With 2 m asked, the survivor may work from up to 3 m away; a negative
    // stopping distance counts as 0.
    if (std::sqrt(dx * dx + dz * dz) > std::max(agentStopingDistance, 0.0f) + kReach) return false;
    // it works where it stands: the agent stops pushing towards the blocked point
    if (NavMeshAgent* a = agent.get()) a->SetDestination(here);
    return true;
}


// Bits are compared without a tolerance, because a small change in pose must lead to a new turn.
// The parent's stamp stands in for the poses further up the chain.
bool HumanCollector::TurnInputs::SameAs(const TurnInputs& o) const {
    return parent == o.parent && parentStamp == o.parentStamp && SameBits(there, o.there) &&
           SameBits(localPosition, o.localPosition) && SameBits(localRotation, o.localRotation) &&
           SameBits(localScale, o.localScale);
}

void HumanCollector::ObjectFinishTurning() {
    Transform* self = transform();
    Transform* target = agentTarget.get();
    if (!self || !target) return;
    // The turn is a function of the target's position, the survivor's local pose and its
    // parents' poses (read under their chain stamp). A survivor standing at its work faces
    // its target already, and the turn leaves its pose as it was: the next step meets the
    // same inputs, and the turn would set the same rotation again. When that rotation is
    // the one it has, the pose is left alone (and so is its change stamp: whoever follows
    // the pose would read the same values again).
    Transform* parent = self->parent();
    const TurnInputs in{target->position(), self->localPosition(), self->localRotation(), self->localScale(), parent,
                        parent ? parent->chainStamp() : 0};
    if (lastTurn_ && lastTurn_->in.SameAs(in)) {
        // Equal inputs with a different stored result mean the survivor was put back to its pose
        // from before the turn, so the stored rotation is applied again without the calculation.
        if (lastTurn_->turns && !SameBits(lastTurn_->result, in.localRotation)) self->SetRotation(lastTurn_->rotation);
        return;
    }
    // Stored before the early return below, so a target straight above or below is remembered too,
    // with turns left false, and the next step has nothing to work out.
    lastTurn_ = LastTurn{in, false, Quaternion::identity(), in.localRotation};
    const Vector3 local = self->InverseTransformPoint(in.there);
    if (local.x == 0.0f && local.z == 0.0f) return;
    // In local space z is forward and x is right, so atan2(x, z) is the yaw to the target, turned
    // from radians into degrees. A target at local (1, 0, 1) gives 45, which is clamped to 6;
    // facing it takes eight steps if both stand still.
    float angle = std::atan2(local.x, local.z) * 57.29578f;
    angle = std::clamp(angle, -6.0f, 6.0f);
    lastTurn_->turns = true;
    lastTurn_->rotation = self->rotation() * Quaternion::Euler(0.0f, angle, 0.0f);
    self->SetRotation(lastTurn_->rotation);
    // Read back from the transform rather than computed, since the comparison on the next step is
    // bit for bit with the local rotation it holds.
    lastTurn_->result = self->localRotation();
}

void HumanCollector::ReportIAmIdler() {
    // Reset before the enable test, so a survivor not yet enabled waits a full interval instead of
    // coming back here on the next step.
    idleCounter = 0;
    if (!isEnable) return;
    if (ResourceManager* rm = Scheduler()) rm->TaskCompleted(this, nullptr);
}

// ---------------------------------------------------------------- skills and speeds

std::shared_ptr<CollectorCraftData> HumanCollector::Skills() const {
    // The cast gives none both for a missing item and for one that holds no skill record; the
    // callers here then count the level as 0.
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
    // The outputs are written when both tags exist, so on failure the callers keep the zeros they
    // passed in.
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
        // Actions other than PickUp and Movement use a fixed level of 1: their own skill levels do
        // not change the speed set here.
        float lv = 1.0f;
        if (type == CollectAnimationType::PickUp || type == CollectAnimationType::Movement) {
            std::shared_ptr<CollectorCraftData> skills = Skills();
            lv = skills ? static_cast<float>(skills->movementLevel) : 0.0f;
        }
        bonus = survivor_speed::SkillBonus(s, n, lv);
    }
    if (NavMeshAgent* a = agent.get()) a->speed = survivor_speed::AgentSpeed(mult, bonus);
    if (Animator* an = animator.get()) an->SetSpeed(survivor_speed::AnimationSpeed(mult, bonus));
}

float HumanCollector::GetCraftTime(float baseTime) {
    float n = 0.0f, s = 0.0f;
    // The craft time divides by levelCount, so a count of 0 or less leaves the base time
    // unchanged.
    if (!SpeedParameters(n, s) || n <= 0.0f) return baseTime;
    std::shared_ptr<CollectorCraftData> skills = Skills();
    const float craftLevel = skills ? static_cast<float>(skills->craftLevel) : 0.0f;
    // With a base time of 10, levelCount 5 and craft level 2, the result is 10 − 10 ÷ 5 × 2 = 6.
    return survivor_speed::CraftTime(baseTime, n, craftLevel);
}

std::optional<float> HumanCollector::GetBackPackCapacity(ResourceType type) {
    if (type != ResourceType::fuel) return AbstractResourceCollector::GetBackPackCapacity(type);
    ItemImprovement* c = canister.get();
    std::shared_ptr<IScriptableObjectData> data = c ? c->GetSOData() : nullptr;
    if (!data) {
        Debug::LogError("GetBackPackCapacity: no canister craft item to carry fuel in");
        return std::nullopt;
    }
    // A take amount of 5 at canister level 3 gives room for 15.
    return data->GetTakeResourceCount() * static_cast<float>(c->level);
}

// ---------------------------------------------------------------- animations

void HumanCollector::StopCollectingAnimations() { survivor_looks::StopWorkAnimations(animator.get()); }

void HumanCollector::SetCollectingAnimation(CollectAnimationType type) {
    SetAnimationSpeed(type);
    if (type == CollectAnimationType::PickUp) {
        // survivors picking up side by side do not move in step
        StartCoroutine(TriggerAfter(type, RandomRange::Range(0.0f, 0.3f)));
        return;
    }
    // The trigger is the enumerator's own name, so the animator controller needs a trigger spelled
    // the same way.
    if (Animator* an = animator.get()) an->SetTrigger(EnumName(type));
}

Routine HumanCollector::TriggerAfter(CollectAnimationType type, float delay) {
    co_await WaitForSeconds{delay};
    // The animator is read after the wait, as it may have gone in the meantime.
    if (Animator* an = animator.get()) an->SetTrigger(EnumName(type));
}

// The same call starts and stops the loop. The sound is looked up from the container both times,
// so the stop has to name the container that the start named.
void HumanCollector::StartStopOpeningLootContainer(ILootContainer* container, bool isOpening) {
    if (!container) return;
    const std::optional<SoundType> loop = LootContainerSounds::FromList(container->GetSoundTypes()).openingLoop;
    if (!loop) return;
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(*loop, isOpening, this);
}

void HumanCollector::StartStopLootingContainer(ILootContainer* container, bool isLooting) {
    if (!container) return;
    const std::optional<SoundType> loop = LootContainerSounds::FromList(container->GetSoundTypes()).lootingLoop;
    if (!loop) return;
    if (ISoundMusic* s = Sound()) s->PlayStopLoopSound(*loop, isLooting, this);
}

// ---------------------------------------------------------------- moving

void HumanCollector::MoveToTarget(Transform* target, float stoppingDistance) {
    if (!target) {
        Debug::LogError("MoveToTarget: " + gameObject()->name() + " was sent to no target");
        return;
    }
    agentTarget = Ref<Transform>(target);
    agentStopingDistance = stoppingDistance;
    // Without this reset the new walk would be measured against the previous one's nearest
    // distance and old time, and could count as stalled on its first check.
    moveBestRemaining_ = std::numeric_limits<float>::infinity();
    moveProgressAt_ = engine().time();
    const Vector3 destination = stoppingDistance > 0.0f ? CalculateCirclePoint(target, stoppingDistance) : target->position();
    circlePoint = destination;
    NavMeshAgent* a = agent.get();
    if (a && a->enabled()) a->SetDestination(destination);
    // Both branches lead to inMoving being set, but RunToPoint also applies the movement speed.
    // With 2 m asked, a standing point 2.05 m away takes the short branch.
    if (Vector3::Distance(transform()->position(), destination) > stoppingDistance + 0.1f)
        StartCoroutine(RunToPoint());
    else
        inMoving = true;  // already there: the arrival is noticed next frame
    // The asked distance is already part of the standing point. Giving it to the agent as well
    // would stop the survivor that much further out.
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
        // The fallback leaves isCirclePointResolved as it was, since no standing point was worked
        // out.
        return node->position();
    }
    const Vector3 p = m->GetAgentCirclePosition(node, stoppingDistance, this, 10.0f);
    isCirclePointResolved = true;
    return p;
}

void HumanCollector::AgentReachedDestination() {
    if (!inMoving) return;
    // Cleared before the switch, because the work started below may begin another walk; clearing
    // it afterwards would lose that walk's arrival.
    inMoving = false;
    switch (collectorActionType) {
        case CollectorActionType::collect:
            // A failed check needs no branch here: it has arranged the new search itself, except
            // while unloading.
            if (CheckProducerOrSearchAgain()) {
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
    // Held by its own pointer, so the task stays alive here even if managerParams is replaced.
    const std::shared_ptr<CollectResourceTask> task = params->collectResourceTask;
    collectorActionType = params->collectorActionType;
    // The state is already that of the new order, so an earlier walk still marked as moving could
    // end in the next frame and be reported as this order's arrival. The delayed MoveToTarget sets
    // the flag again.
    inMoving = false;
    isBusy = true;
    // a search scheduled for an earlier job must not turn the survivor from its way
    CancelInvoke("LetsCollectIt");
    const float stop = task->SOData ? task->SOData->GetStopingDistance() : 1.0f;
    StartCoroutine(MoveAfter(task->target, stop, 0.1f));
    // going to open a container: the tool it takes is in hand from the start
    Transform* target = task->target.get();
    // The order may point at a child node of the container, so the search goes up through the
    // parents, inactive ones included.
    ILootContainer* container = target ? target->gameObject()->GetComponentInParent<ILootContainer>(true) : nullptr;
    ClickablesContainersHandler* handler =
        clickablesContainersHandler ? clickablesContainersHandler.get() : ClickablesContainersHandler::shared(*this);
    if (container && handler) {
        const std::shared_ptr<IScriptableObjectData> data = container->GetSOData();
        // Containers that are also producers have their tool chosen by CheckConditions, others by
        // CheckOtherConditions; either way it is shown without the availability check.
        const bool isProducer = dynamic_cast<AbstractResourceProducer*>(container) != nullptr;
        ShowTools(isProducer ? handler->CheckConditions(data.get()) : handler->CheckOtherConditions(data.get()), false);
    }
}

Routine HumanCollector::MoveAfter(Ref<Transform> target, float stoppingDistance, float delay) {
    co_await WaitForSeconds{delay};
    // The target can be destroyed during the delay. Passing it as a Ref lets that show here as
    // none, where a raw pointer would dangle.
    if (Transform* t = target.get())
        MoveToTarget(t, stoppingDistance);
    else
        Debug::LogError("StartMovingTask: the move order's target is gone");
}

void HumanCollector::MovingTaskComlete() {
    // The order and the survivor are both marked finished, and the survivor not busy, before the
    // report, so the scheduler sees a free survivor. It may hand out the next job inside that
    // call, so state changes belong before it.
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
    // Near the lobby nothing changes: the state, the busy flag and the tutorial step stay as they
    // are.
    if (Vector3::Distance(transform()->position(), lobby->position()) < 1.5f) return;
    collectorActionType = CollectorActionType::none;
    isBusy = false;
    // The developer switch holds back the walk alone; the state is still reset and the tutorial
    // still signalled.
    if (!dontReactYouAreIdler) MoveToTarget(lobby, 2.0f);
    if (ITutorial* t = TutorialRunner();
        t && t->IsTutorialActive() && t->GetCurrentStepTag().find("waitForPersIdle") != std::string::npos)
        t->SignalCurrentStep();
}

void HumanCollector::SetEnable() {
    if (isEnable) return;
    isEnable = true;
    // Kept in the record as well, from which OnSpawnProcedure takes it for a restored survivor.
    if (collectorData) collectorData->isEnable = true;
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->enabled = false;
}

void HumanCollector::OnSpawnProcedure(std::shared_ptr<CollectorData> data) {
    SetRefs();
    // A record marks a restored survivor, which keeps its enabled state and gets a fixed facing.
    // Without one the survivor is new and walks to the lobby.
    if (data) {
        collectorData = data;
        isEnable = data->isEnable;
        transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    } else {
        isBusy = false;
        StartCoroutine(GoToLobbyWhenAgentReady());
    }
    if (!collectorData) collectorData = std::make_shared<CollectorData>();
    // An id already in the record is kept, so a restored survivor stays the same one across saves.
    if (!collectorData->id || collectorData->id->empty()) collectorData->id = RandomRange::NewGuid();
    if (ITutorial* t = TutorialRunner(); t && t->IsTutorialActive()) {
        const int arrived = t->GetStepByTag("newPersArrived");
        // The wait starts just from the step directly before the arrival step: with that tag at
        // step 5, the tutorial must be at step 4.
        if (arrived == t->GetStep() + 1) StartCoroutine(BecomeCameraTargetOfStep(arrived));
    }
}

Routine HumanCollector::BecomeCameraTargetOfStep(int index) {
    // waits for the step (a jump past it ends the wait without a target)
    co_await WaitUntil{[this, index] {
        ITutorial* t = TutorialRunner();
        return !t || t->GetStep() >= index;
    }};
    // Asked again because the wait also ends when the tutorial is gone or has moved past the step.
    if (ITutorial* t = TutorialRunner(); t && t->GetStep() == index) t->SetStepCameraTarget(index, transform(), true);
}

Routine HumanCollector::GoToLobbyWhenAgentReady() {
    // Right after spawning the agent may not be set, and MoveToTarget would then mark the survivor
    // as moving without giving it a destination.
    co_await WaitUntil{[this] { return agent.get() != nullptr; }};
    Main* m = MainOrShared();
    if (Transform* lobby = m ? m->lobbyPoint.get() : nullptr) MoveToTarget(lobby, 2.0f);
}

// ---------------------------------------------------------------- dump

void HumanCollector::DumpState(nlohmann::json& out) const {
    AbstractResourceCollector::DumpState(out);
    out["circlePoint"] = {circlePoint.x, circlePoint.y, circlePoint.z};
    // Without a target a null is written, so the key is present in either case.
    out["agentTarget"] = agentTarget ? WriteObjectRef(agentTarget.get()) : nlohmann::json();
    out["inMoving"] = inMoving;
    out["idleCounter"] = idleCounter;
    out["collectAnimationType"] = std::string(EnumName(collectAnimationType));
    out["tempCollectedList"] = FieldIO<std::vector<CollectablesItemCount>>::Write(tempCollectedList);
    out["idleReportInterval"] = idleReportInterval;
}

}  // namespace ash
