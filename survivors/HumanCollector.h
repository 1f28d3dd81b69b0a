#pragma once
/// The survivor: a character on the navigation mesh that carries out the scheduler's
/// jobs. It chooses a producer and walks to a free standing point around it, plays the
/// producer's work animation at a speed set by the survivors' skills and takes resources
/// in rhythm with it (the clips' animation events call ShowPickUpVFX, ShowWoodChopVFX,
/// ShowHitStoneVFX and ShowVFXAndPlaySound), shows its tool and backpack load, unloads at
/// its destination, works at an item until its assembling completes, walks on move
/// orders, goes to the lobby when idle and reports back. Its own collectorActionType is
/// its state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

class ILootContainer;
class CollectorCraftData;

class HumanCollector : public AbstractResourceCollector {
    ASH_COMPONENT(HumanCollector)
public:
    HumanCollector() = default;
    /// A copy (a spawned survivor) carries the designer fields only.
    HumanCollector(const HumanCollector& o);

    // ---- fields, in declaration order ----
    /// Parent of the backpack load models; their names contain the type names they show.
    Ref<Transform> backpack;
    /// Parent of the tool models, each named exactly as a ResourceType member.
    Ref<Transform> toolsFolder;
    Ref<Animator> animator;  ///< taken at the first frame
    Ref<ParticleSystem> woodChopPS;
    Ref<ParticleSystem> stoneHitPS;
    Ref<Transform> agentTarget;  ///< the node it walks to or works at
    /// The survivor craft item (type human): its designer data gives "levelCount" and
    /// "maxMovementSpeed", its skill record the levels. Found at the first frame.
    Ref<ItemImprovement> humanCraft;
    int idleCounter = 0;  ///< physics steps spent not busy
    bool inMoving = false;  ///< walking towards agentTarget; arrival is checked only while set
    bool isCirclePointResolved = false;
    float distToTarget = 0.0f;  ///< no logic reads it
    float agentStopingDistance = 0.0f;  ///< metres asked for the current move
    Vector3 circlePoint;  ///< its standing point (its destination)
    /// To leave the group: after the next unload it hands back its remaining work.
    bool isNeedReturnCollectTasks = false;
    /// Developer tools: an idle survivor stays where it is.
    bool dontReactYouAreIdler = false;
    /// What small containers released for the current entry.
    std::vector<CollectablesItemCount> tempCollectedList;
    /// Physics steps between idle reports: a whole number in [40, 60), drawn at the first frame.
    float idleReportInterval = 50.0f;
    Ref<ItemImprovement> canister;  ///< the canister craft item, found at the first frame

    template <class F>
    static void Describe(F& f) {
        AbstractResourceCollector::Describe(f);
        f.Field("backpack", &HumanCollector::backpack);
        f.Field("toolsFolder", &HumanCollector::toolsFolder);
        f.Field("woodChopPS", &HumanCollector::woodChopPS);
        f.Field("stoneHitPS", &HumanCollector::stoneHitPS);
        f.Field("isNeedReturnCollectTasks", &HumanCollector::isNeedReturnCollectTasks);
        f.Field("dontReactYouAreIdler", &HumanCollector::dontReactYouAreIdler);
    }

    // ---- engine calls ----
    /// First frame: references and agent, animator, backpack models hidden, the survivor
    /// and canister items, the idle report interval.
    void Start() override;
    /// Arrival check while moving; the "Run" bool follows the agent's wish to move.
    void Update() override;
    /// Turning towards the target when close; the idle report.
    void FixedUpdate() override;
    /// Animation events and timed calls by name.
    bool CallMethod(std::string_view name) override;

    // ---- overrides of the collector base ----
    void LetsCollectIt() override;
    void RecieveResource(float count, float remainCount) override;
    /// Shows the backpack load of the type.
    void OnReceiveResourceProcedure(ResourceType type, float count) override;
    /// Every entry fetched: go and unload (the report follows the unload).
    void OnTaskCompleted() override;
    void OnContainerIsFull() override;
    /// Always unloads after an entry; false (no search now).
    bool OnResourceItemCollectingComplete() override;
    /// Once: enabled (also in its record) and its capsule collider off.
    void SetEnable() override;
    /// Restarts the producer's work animation; a Looting producer is taken from at once,
    /// the others take in their animation events. @return 0
    float WantToTakeResource(ItemImprovement* tool) override;
    /// Fuel: the canister's take amount × its level; other types as the base.
    std::optional<float> GetBackPackCapacity(ResourceType type) override;
    void UpgradeItem() override;
    void StartCrafting() override;
    /// Agent and animation speeds for an action (skills, the global speed factor).
    void SetAnimationSpeed(CollectAnimationType type) override;
    /// baseTime − baseTime ÷ levelCount × craft level (clamped to [0, levelCount]).
    float GetCraftTime(float baseTime) override;
    void OnSpawnProcedure(std::shared_ptr<CollectorData> data) override;
    void StartMovingTask() override;
    void YouAreIdler() override;
    bool IsCollectorHaveTarget(Transform* target) override { return target && agentTarget.get() == target; }
    Vector3 GetCollectorCirclePoint() override { return circlePoint; }

    // ---- operations of other parts ----
    /// Every work animation bool off ("Run" and "Crafting" stay).
    void StopCollectingAnimations();
    /// Applies the speed of `type`, then sets its trigger (after 0–0.3 s for PickUp).
    void SetCollectingAnimation(CollectAnimationType type);
    /// The container's opening loop (its sound entry 0) for this survivor.
    void StartStopOpeningLootContainer(ILootContainer* container, bool isOpening);
    /// The container's looting loop (its sound entry 2, when it has three).
    void StartStopLootingContainer(ILootContainer* container, bool isLooting);
    /// Scene-bound: sets the survivor's action.
    void SetColectorActionType(CollectorActionType type) { collectorActionType = type; }

    // ---- animation events ----
    /// The take events act only for a survivor collecting at a producer: the same clips
    /// also play while it opens a container on a move order.
    bool IsCollectingAtProducer() const;
    void ShowPickUpVFX();
    void ShowWoodChopVFX();
    void ShowHitStoneVFX();
    void ShowVFXAndPlaySound();
    /// Takes from a Looting producer (or a small container's portion) and starts its
    /// looting loop.
    void StartLooting();

    // ---- moving and arriving ----
    /// Walks to a standing point `stoppingDistance` metres around `target` (to the target
    /// itself for 0 or less).
    void MoveToTarget(Transform* target, float stoppingDistance);
    /// The standing point around `target` (its open point when it is a loot container).
    Vector3 CalculateCirclePoint(Transform* target, float stoppingDistance);
    void AgentReachedDestination();
    /// Walking with `remaining` metres left: true when the survivor has got no nearer its
    /// point for a second while standing within a metre beyond its stopping distance of
    /// the target (others hold the way to its point); it then stops where it is.
    bool IsStuckWithinReach(float remaining);
    /// False while unloading; true for an existing, enabled producer that can give the
    /// current entry's type. Asks only: see CheckProducerOrSearchAgain.
    bool IsResourceProducerAvailable() const;
    /// IsResourceProducerAvailable, and when the producer fails (not while unloading) the
    /// work stops and a new search follows in 0.2 s (SearchProducerAgain).
    bool CheckProducerOrSearchAgain();
    /// The work animations stop and a producer search follows in 0.2 s.
    void SearchProducerAgain();
    /// Working at a producer that has been destroyed or deactivated meanwhile (its pending
    /// portions are gone with it): the work stops and a new search follows in 0.2 s.
    void CheckProducerLost();
    /// Shows the tool for `type` (with the check: the producer's first requirement, when
    /// a storage holds one) and takes it as `tool`.
    void ShowTools(ResourceType type, bool checkAvalability);
    /// Shows the backpack models of the type, one per whole unit carried.
    void PutInBackpack(ResourceType type);
    void HideBackpack();

    // ---- reports ----
    /// The share is delivered: collectFinished, not busy, the scheduler is told.
    void CollectingComplete();
    /// Unloading a backpack that filled before the current entry was complete: the rest
    /// of a task's portion goes back on the task's queue (the item is owed its full price).
    void ReturnRestOfPortion();
    void MovingTaskComlete();
    void OnAssemblingStart();
    void OnAssemblingComplete();
    void CraftComplete();
    void ReportIAmIdler();
    /// Yaw towards agentTarget, at most 6 degrees per physics step.
    void ObjectFinishTurning();

    /// The survivor's state for the run dump.
    void DumpState(nlohmann::json& out) const override;

private:
    Routine RunToPoint();
    Routine UnloadRoutine();
    Routine PauseIfResourceNotAvailable();
    Routine TriggerAfter(CollectAnimationType type, float delay);
    Routine MoveAfter(Ref<Transform> target, float stoppingDistance, float delay);
    Routine GoToLobbyWhenAgentReady();
    /// Waits until tutorial step `index` is current, then becomes its camera target
    /// unless it has one.
    Routine BecomeCameraTargetOfStep(int index);
    /// Walk to the destination with its stopping distance (unloading).
    void GoUnload();
    /// The skill record of the survivor item, or none.
    std::shared_ptr<CollectorCraftData> Skills() const;
    /// "levelCount" and "maxMovementSpeed" of the survivor item; false (logged) without one.
    bool SpeedParameters(float& levelCount, float& maxMovementSpeed) const;
    /// The craft type of the tool in hand (none without one).
    ResourceType ToolType() const;
    Main* MainOrShared() const;
    ResourceManager* Scheduler() const;
    ISoundMusic* Sound() const;
    /// What the last turn towards the target read, and what it set.
    struct TurnInputs {
        Vector3 there;  ///< the target's position
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;  ///< the parent's chain stamp (0 without a parent)
        /// Bit for bit the same.
        bool SameAs(const TurnInputs& o) const;
    };
    struct LastTurn {
        TurnInputs in;
        bool turns = false;  ///< false: the target was straight above or below, no rotation was set
        Quaternion rotation;  ///< the rotation set (world)
        Quaternion result;    ///< the local rotation it left
    };
    std::optional<LastTurn> lastTurn_;
    SoundType craftLoopSound_ = SoundType::none;
    float moveBestRemaining_ = 0.0f;  ///< the nearest the current walk has come, metres
    double moveProgressAt_ = 0.0;     ///< when the current walk last got nearer, seconds
};

}  // namespace ash
