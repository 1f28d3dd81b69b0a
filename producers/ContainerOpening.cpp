/*
 * Carries one container's opening from the player's request to the release of its survivors, with
 * the progress held in the caller's OpeningState. Request orders the work and marks it pending,
 * StartWork runs on an arrival and hands over to the tap handler, and AdvanceTimer then turns
 * timer steps into a fraction. The starter, task and scheduler helpers serve the end of the
 * opening; the container decides when to call them.
 */
#include "producers/ContainerOpening.h"

#include "economy/CollectResourceTask.h"
#include "economy/ResourceManager.h"
#include "platform/log/DebugLog.h"
#include "platform/scene/Scene.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "survivors/HumanCollector.h"

namespace ash::opening {

namespace {
// Copes with a null container or one without a transform, so the error messages can be built in
// either case.
std::string NameOf(ILootContainer* c) {
    Transform* t = c ? c->GetTransform() : nullptr;
    return t ? t->gameObject()->name() : std::string("a container");
}
}  // namespace

ClickablesContainersHandler* Handler(const MainRefs& self) {
    return self.clickablesContainersHandler ? self.clickablesContainersHandler.get() : ClickablesContainersHandler::shared(self);
}

ResourceManager* Scheduler(const MainRefs& self) {
    return self.resourceManager ? self.resourceManager.get() : ResourceManager::shared(self);
}

void Request(const MainRefs& self, ILootContainer* container, OpeningState& state, ArrivalAction onArrived) {
    ClickablesContainersHandler* h = Handler(self);
    // Leaves before the state is touched, so a request that could not be ordered does not count as
    // in process.
    if (!h) {
        Debug::LogError(NameOf(container) + ": no ClickablesContainersHandler in the scene; the opening is not ordered");
        return;
    }
    // Set ahead of the handler calls, so whatever they run already sees the opening as in process.
    state.isInHackProcess = true;
    h->CreateOpenContainerTask(container, std::move(onArrived));
    state.hackIcon = h->CreateHackIcon(container);
}

void StartWork(const MainRefs& self, ILootContainer* container, OpeningState& state, AbstractResourceCollector* collector) {
    // Both references are replaced on each arrival: after a second survivor comes, they name the
    // second one. For another kind of collector the cast gives null and only `starter` is set.
    state.human = Ref<HumanCollector>(dynamic_cast<HumanCollector*>(collector));
    state.starter = Ref<AbstractResourceCollector>(collector);
    // Guarded by the empty check so that later arrivals keep the first task, whose collectorsList
    // TaskSurvivors reads.
    if (!state.openTask && collector && collector->managerParams)
        state.openTask = collector->managerParams->collectResourceTask;
    if (ClickablesContainersHandler* h = Handler(self))
        h->StartOpenContainer(container, collector);
    else
        Debug::LogError(NameOf(container) + ": no ClickablesContainersHandler in the scene; the opening cannot start");
    if (GameObject* icon = state.hackIcon.get()) icon->scene()->Destroy(icon);
    state.hackIcon.reset();
}

void AdvanceTimer(OpeningState& state) {
    Timer& t = state.unlockTimer;
    t.TimerUpdate();
    // A duration of zero would divide by zero below, so progress is then simply 0 or 1. Otherwise
    // 10 s with 7.5 s remaining gives (10 - 7.5) / 10 = 0.25.
    if (t.duration <= 0.0f)
        state.openProgress = t.isTimerDone ? 1.0f : 0.0f;
    else
        state.openProgress = (t.duration - t.GetRemainSeconds()) / t.duration;
}

void StopStarter(AbstractResourceCollector* starter, bool setMove) {
    if (!starter) return;
    if (auto* human = dynamic_cast<HumanCollector*>(starter)) human->StopCollectingAnimations();
    if (setMove) starter->collectorActionType = CollectorActionType::move;
    starter->isBusy = false;
}

void RemoveTask(const MainRefs& self, const std::shared_ptr<CollectResourceTask>& task) {
    if (!task) return;
    if (ResourceManager* rm = Scheduler(self)) rm->RemoveUncomplectedTask(task);
}

std::vector<Ref<AbstractResourceCollector>> TaskSurvivors(const OpeningState& state) {
    // Collected into a separate vector, so the caller can release survivors while the task's own
    // list changes.
    std::vector<Ref<AbstractResourceCollector>> out;
    if (!state.openTask) return out;
    for (const Ref<AbstractResourceCollector>& w : state.openTask->collectorsList)
        if (w) out.push_back(w);
    return out;
}

void Release(const MainRefs& self, AbstractResourceCollector* collector) {
    if (!collector) return;
    // Cleared before the report, because the scheduler may hand out a new job during TaskCompleted
    // and a later write would undo its busy mark.
    collector->isBusy = false;
    if (ResourceManager* rm = Scheduler(self)) rm->TaskCompleted(collector, nullptr);
}

void StopOpeningSound(ILootContainer* container, AbstractResourceCollector* collector) {
    if (auto* h = dynamic_cast<HumanCollector*>(collector)) h->StartStopOpeningLootContainer(container, false);
}

void Redraw(const MainRefs& self, ILootContainer* container, bool isHacked, bool isEnable,
            const IScriptableObjectData* SOData, Object* producer) {
    // before the barrier (or the first frame) the handler is not known to the container yet
    if (!self.clickablesContainersHandler) return;
    ClickablesContainersHandler* h = self.clickablesContainersHandler.get();
    h->DrawOutLine(ClickablesContainersHandler::FindOutline(container), isHacked, isEnable, SOData, producer);
}

void DumpOpening(const OpeningState& state, nlohmann::json& out) {
    const Timer& t = state.unlockTimer;
    out["isHacked"] = state.isHacked;
    out["isInHackProcess"] = state.isInHackProcess;
    out["timer"] = {{"active", t.isTimerActive},
                    {"done", t.isTimerDone},
                    {"duration", t.duration},
                    {"remainSeconds", t.GetRemainSeconds()},
                    {"workers", t.count},
                    {"progress", state.openProgress}};
}

ILootContainer* ContainerAbove(GameObject* go) {
    if (!go) return nullptr;
    // Starts at the parent, so a container on `go` itself is not found.
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        if (ILootContainer* c = t->gameObject()->GetComponent<ILootContainer>()) return c;
    return nullptr;
}

}  // namespace ash::opening
