#pragma once
/// The opening every openable container shares (heaps, boxes, trees, houses, the outline
/// containers and the path blocks): its state, asking the tap handler for survivors, a
/// survivor starting work at the open point, the opening timer's physics step, releasing
/// the survivors once it has opened, and the outline redraw. The handler does the shared
/// bookkeeping (task, timer start, blinking, progress panel); these helpers keep the
/// containers' own part in one place. LootContainerBase wires them into the containers.

#include <functional>
#include <memory>
#include <vector>

#include "core/MainRefs.h"
#include "core/Timer.h"
#include "core/vocabulary/ILootContainer.h"
#include "core/vocabulary/LootContainerSounds.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractResourceCollector;
class ClickablesContainersHandler;
class CollectResourceTask;
class HumanCollector;
class ResourceManager;

namespace opening {

/// What a container keeps of its opening. A container inherits it, so the fields read as
/// its own (`isHacked`, `unlockTimer`, …).
struct OpeningState {
    OpeningState() = default;
    /// A copy keeps the designer values and the opened flag; it is not opening.
    OpeningState(const OpeningState& o)
        : openTypeAnim(o.openTypeAnim), openPoint(o.openPoint), soundTypes(o.soundTypes), isHacked(o.isHacked) {}
    OpeningState& operator=(const OpeningState&) = delete;

    /// Survivor animation while opening (it also picks the skill that shortens the opening).
    CollectAnimationType openTypeAnim = CollectAnimationType::CrowbarWorking;
    Ref<Transform> openPoint;  ///< where survivors stand to open it
    /// Its sounds as designers list them: see LootContainerSounds; empty or all three.
    std::vector<SoundType> soundTypes;
    Ref<HumanCollector> human;     ///< the survivor that started the opening
    bool isHacked = false;         ///< opened
    bool isInHackProcess = false;  ///< opening requested and not finished
    /// The opening timer: physics steps, not looping.
    Timer unlockTimer{TimerMode::counterFixedUpdate, false};
    Ref<GameObject> hackIcon;  ///< marker of a pending opening (none: the outline blinks instead)

    /// The starting survivor, whatever its kind (`human` is set for survivors only).
    Ref<AbstractResourceCollector> starter;
    /// The opening task of the first arrival: its survivors are released when it opens.
    std::shared_ptr<CollectResourceTask> openTask;
    /// The elapsed fraction of the opening (0 before it starts).
    float openProgress = 0.0f;

    /// The sounds by role.
    LootContainerSounds Sounds() const { return LootContainerSounds::FromList(soundTypes); }
};

/// What a survivor reaching the open point calls (with that survivor).
using ArrivalAction = std::function<void(AbstractResourceCollector*)>;

/// The tap handler: the container's reference once taken, else the scene's instance.
ClickablesContainersHandler* Handler(const MainRefs& self);
/// The task scheduler: the reference once taken, else the scene's instance.
ResourceManager* Scheduler(const MainRefs& self);

/// The player confirmed the opening: in process, the handler's opening task (survivors
/// walk to the open point and call `onArrived`), the outline starts blinking.
void Request(const MainRefs& self, ILootContainer* container, OpeningState& state, ArrivalAction onArrived);

/// A survivor reached the open point: it becomes the starting survivor (`starter`, and
/// `human` when it is a HumanCollector), the handler starts or speeds up the timer and
/// the survivor's work, the pending marker goes. The first arrival's task is kept.
void StartWork(const MainRefs& self, ILootContainer* container, OpeningState& state, AbstractResourceCollector* collector);

/// One physics step of the opening timer; `openProgress` becomes the elapsed fraction of
/// a running or finished opening, (duration − remaining seconds) ÷ duration.
void AdvanceTimer(OpeningState& state);

/// The starting survivor stops its work animations and is no longer busy; with
/// `setMove` its action also becomes `move`.
void StopStarter(AbstractResourceCollector* starter, bool setMove);

/// The opening task leaves the scheduler's pending tasks.
void RemoveTask(const MainRefs& self, const std::shared_ptr<CollectResourceTask>& task);

/// The survivors of the opening task as they are now (gone ones left out).
std::vector<Ref<AbstractResourceCollector>> TaskSurvivors(const OpeningState& state);

/// One survivor of the task is done: not busy, reported to the scheduler (which gives it
/// a new job).
void Release(const MainRefs& self, AbstractResourceCollector* collector);

/// Stops the container's opening loop for the survivor (a HumanCollector).
void StopOpeningSound(ILootContainer* container, AbstractResourceCollector* collector);

/// The container's outline redrawn by the handler (skipped while the shared references
/// are not yet taken). @param[in] producer  the container itself for the kinds that pass it
void Redraw(const MainRefs& self, ILootContainer* container, bool isHacked, bool isEnable,
            const IScriptableObjectData* SOData, Object* producer);

/// The opening part of a container's run dump: opened, in process, the timer.
void DumpOpening(const OpeningState& state, nlohmann::json& out);

/// The nearest ILootContainer on an object above `go` (not on `go` itself), or none.
ILootContainer* ContainerAbove(GameObject* go);

}  // namespace opening
}  // namespace ash
