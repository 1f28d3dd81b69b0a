#pragma once
/// The wiring every openable container shares, written once: the producer containers
/// (Base = AbstractResourceProducer: heaps, boxes, trees, the outline containers) and the
/// others (Base = MainRefs: houses, path blocks). It binds the opened action to the timer
/// at the first frame, advances the timer each physics step, orders the opening, takes
/// the tap (producer containers ask with their producer data, the others with their
/// requirements), starts a survivor's work, redraws the outline and answers the plain
/// ILootContainer questions from the opening state. A kind writes what it does when it
/// opens (OnOpened), its opened look and its enabled rules.

#include <memory>
#include <vector>

#include "core/vocabulary/ILootContainer.h"
#include "platform/routines/Routine.h"
#include "producers/ContainerOpening.h"

namespace ash {

class AbstractResourceCollector;

template <class Base>
class LootContainerBase : public Base, public ILootContainer, public opening::OpeningState {
public:
    LootContainerBase() = default;
    /// A copy keeps the designer fields and the opened flag; it is not opening.
    LootContainerBase(const LootContainerBase& o) : Base(o), ILootContainer(o), opening::OpeningState(o) {}

    // ---- engine calls ----
    /// First frame: the base set-up, the outline, the opened action on the timer.
    void Start() override;
    /// Advances the opening timer and its progress.
    void FixedUpdate() override;

    // ---- ILootContainer ----
    /// The player confirmed the opening: survivors are sent, the outline blinks.
    void CreateOpenContainerTask() override;
    /// The handler's producer tap for producer containers, its requirement tap otherwise.
    void OnPlayerTapObject() override;
    bool IsHacked() override { return isHacked; }
    Transform* GetTransform() override { return this->transform(); }
    bool IsVisible() override { return this->gameObject()->activeSelf(); }
    /// Hides the container for false; true never shows a hidden one.
    void SetVisible(bool visible) override;
    CollectAnimationType GetOpenTypeAnim() override { return openTypeAnim; }
    Timer* GetUnlockTimer() override { return &unlockTimer; }
    Transform* GetOpenPoint() override { return openPoint.get(); }
    /// The progress panel is the handler's; nothing is kept here.
    void SetCraftFillerUI(CraftFillerUI* panel) override {}
    bool IsInHackProcess() override { return isInHackProcess; }
    std::vector<SoundType> GetSoundTypes() override { return soundTypes; }

    /// A survivor reached the open point and starts working.
    virtual void OnSurvivorArrived(AbstractResourceCollector* collector);
    /// The elapsed fraction of the opening (0 before it starts).
    float OpenProgress() const { return openProgress; }

    /// Kind, opened, in process, enabled, visible and the timer, after the base's state.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// The outline redraw of this kind.
    void Redraw();
    /// Whether the redraw passes the container itself as producer (opened boxes do).
    virtual bool RedrawPassesProducer() const { return false; }
    /// The timer reached zero: what this kind does when it opens.
    virtual void OnOpened() = 0;

    // ---- steps of an opening's end ----
    /// Not opening any more; the starting survivor stops working (and with `starterMoves`
    /// its action becomes `move`).
    void EndOpeningWork(bool starterMoves);
    /// The opening task leaves the scheduler's pending tasks.
    void RemoveOpeningTask() { opening::RemoveTask(*this, openTask); }
    /// Each survivor of the opening task at once: not busy and reported done, then its
    /// opening loop stops.
    void ReleaseTaskSurvivorsNow();
    /// The same one frame's duration from now; the opening loops stop at once.
    void ReleaseTaskSurvivorsAfterAFrame();
    /// The handler hears that the container opened (outlines, sound, save).
    void ReportOpened();

private:
    Routine ReleaseAfter(Ref<AbstractResourceCollector> collector, float delay);
};

}  // namespace ash
