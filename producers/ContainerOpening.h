#pragma once
/// The steps every openable container shares (heaps, boxes, trees, houses and the outline
/// containers): asking the tap handler for survivors, a survivor starting work at the open
/// point, the opening timer's physics step, releasing the survivors once it has opened,
/// and the outline redraw. The handler does the shared bookkeeping (task, timer start,
/// blinking, progress panel); these helpers keep the containers' own part in one place.

#include <functional>
#include <memory>

#include "core/MainRefs.h"
#include "core/Timer.h"
#include "core/vocabulary/ILootContainer.h"
#include "platform/scene/GameObject.h"

namespace ash {

class AbstractResourceCollector;
class ClickablesContainersHandler;
class CollectResourceTask;
class HumanCollector;
class ResourceManager;

namespace opening {

/// What a survivor reaching the open point calls (with that survivor).
using ArrivalAction = std::function<void(AbstractResourceCollector*)>;

/// The tap handler: the container's reference once taken, else the scene's instance.
ClickablesContainersHandler* Handler(const MainRefs& self);
/// The task scheduler: the reference once taken, else the scene's instance.
ResourceManager* Scheduler(const MainRefs& self);

/// The player confirmed the opening: in process, the handler's opening task (survivors
/// walk to the open point and call `onArrived`), the outline starts blinking.
void Request(const MainRefs& self, ILootContainer* container, bool& isInHackProcess, Ref<GameObject>& hackIcon,
             ArrivalAction onArrived);

/// A survivor reached the open point: it becomes the starting survivor (`starter`, and
/// `human` when it is a HumanCollector), the handler starts or speeds up the timer and
/// the survivor's work, the pending marker goes. `task` keeps the opening task of the
/// first arrival (its survivors are released when the container opens).
void StartWork(const MainRefs& self, ILootContainer* container, AbstractResourceCollector* collector,
               Ref<HumanCollector>& human, Ref<AbstractResourceCollector>& starter, Ref<GameObject>& hackIcon,
               std::shared_ptr<CollectResourceTask>& task);

/// One physics step of the opening timer. @return the elapsed fraction of a running or
/// finished opening, (duration − remaining seconds) ÷ duration; 0 before the first start.
float AdvanceTimer(Timer& unlockTimer);

/// The starting survivor stops its work animations and is no longer busy; with
/// `setMove` its action also becomes `move`.
void StopStarter(AbstractResourceCollector* starter, bool setMove);

/// The opening task leaves the scheduler's pending tasks.
void RemoveTask(const MainRefs& self, const std::shared_ptr<CollectResourceTask>& task);

/// One survivor of the task is done: not busy, reported to the scheduler (which gives it
/// a new job).
void Release(const MainRefs& self, AbstractResourceCollector* collector);

/// Stops the container's opening loop for the survivor (a HumanCollector).
void StopOpeningSound(ILootContainer* container, AbstractResourceCollector* collector);

/// The container's outline redrawn by the handler (skipped while the shared references
/// are not yet taken). @param[in] producer  the container itself for the kinds that pass it
void Redraw(const MainRefs& self, ILootContainer* container, bool isHacked, bool isEnable,
            const IScriptableObjectData* SOData, Object* producer);

/// The nearest ILootContainer on an object above `go` (not on `go` itself), or none.
ILootContainer* ContainerAbove(GameObject* go);

}  // namespace opening
}  // namespace ash
