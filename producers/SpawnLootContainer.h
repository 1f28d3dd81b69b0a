#pragma once
/// The closed producers that turn what they give into loot on the ground: rubble heaps
/// (HeapLootContainer), car wrecks and boxes (SmallLootContainer) and trees
/// (TreeLootContainer). The player taps one, survivors open it at its open point while
/// its timer runs, and from then on every portion it gives is spawned as loot objects
/// (copies of the loot template of the type, from SharedObjects) pushed out of
/// `lootSpawnPoint` with random forces; survivors then pick the loot up as separate
/// producers. Heaps and trees spill everything when they open; a box gives portions to
/// the survivors that loot it.

#include <memory>
#include <vector>

#include "core/Timer.h"
#include "core/vocabulary/ILootContainer.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ContainerOpening.h"
#include "survivors/ISmallLootContainer.h"

namespace ash {

class CollectResourceTask;
class HumanCollector;

class SpawnLootContainer : public AbstractResourceProducer, public ILootContainer, public ISmallLootContainer {
public:
    SpawnLootContainer() = default;
    /// A copy keeps the designer fields; it is closed and not opening.
    SpawnLootContainer(const SpawnLootContainer& o);

    // ---- fields, in declaration order (the class-specific ones live in the subclasses) ----
    bool isNeedTap = true;  ///< the player must tap it to open it. Designer-set.
    CollectAnimationType openTypeAnim = CollectAnimationType::CrowbarWorking;
    /// (min, max) of the push along the spawn point's forward axis, newtons.
    Vector2 spawnForceRangeZ;
    /// (min, max) of the pushes along the spawn point's right and up axes, newtons.
    Vector2 spawnForceRangeXY;
    Ref<Transform> lootSpawnPoint;  ///< where loot appears (its own node when unset)
    Ref<Transform> openPoint;       ///< where survivors stand to open it
    /// 0: loop while opening, 1: one-shot when opened, 2: loop while looted; or empty.
    std::vector<SoundType> soundTypes;
    Ref<HumanCollector> human;  ///< the survivor that started the opening
    bool isHacked = false;      ///< opened
    bool isInHackProcess = false;  ///< opening requested and not finished
    /// The opening timer: physics steps, not looping.
    Timer unlockTimer{TimerMode::counterFixedUpdate, false};
    Ref<GameObject> hackIcon;  ///< marker of a pending opening (none: the outline blinks instead)

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("isNeedTap", &SpawnLootContainer::isNeedTap);
        f.Field("openTypeAnim", &SpawnLootContainer::openTypeAnim);
        f.Field("spawnForceRangeZ", &SpawnLootContainer::spawnForceRangeZ);
        f.Field("spawnForceRangeXY", &SpawnLootContainer::spawnForceRangeXY);
        f.Field("lootSpawnPoint", &SpawnLootContainer::lootSpawnPoint);
        f.Field("openPoint", &SpawnLootContainer::openPoint);
        f.Field("soundTypes", &SpawnLootContainer::soundTypes);
        f.Field("isHacked", &SpawnLootContainer::isHacked);
    }

    // ---- engine calls ----
    /// First frame: the producer set-up, the outline, the opened action on the timer.
    void Start() override;
    /// Advances the opening timer and its progress.
    void FixedUpdate() override;

    // ---- producer ----
    /// Spawns ⌈canGive⌉ loot objects of the item's type, claimed by `collector` (none for
    /// a spill).
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;

    // ---- ILootContainer ----
    void CreateOpenContainerTask() override;
    /// The producer tap of the handler.
    void OnPlayerTapObject() override;
    bool IsHacked() override { return isHacked; }
    bool IsContainerEnable() override { return isEnable; }
    /// The producer outputs of its designer data.
    std::vector<ProduceResource> GetLootItems() override;
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override;
    /// Hides the container for false; true never shows a hidden one.
    void SetVisible(bool visible) override;
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    CollectAnimationType GetOpenTypeAnim() override { return openTypeAnim; }
    Timer* GetUnlockTimer() override { return &unlockTimer; }
    Transform* GetOpenPoint() override { return openPoint.get(); }
    /// The progress panel is the handler's; nothing is kept here.
    void SetCraftFillerUI(CraftFillerUI* panel) override {}
    bool IsNeedTap() override { return isNeedTap; }
    bool IsInHackProcess() override { return isInHackProcess; }
    std::vector<SoundType> GetSoundTypes() override { return soundTypes; }

    /// A survivor reached the open point and starts working.
    void OnSurvivorArrived(AbstractResourceCollector* collector);
    /// The elapsed fraction of the opening (0 before it starts).
    float OpenProgress() const { return openProgress_; }

    /// Opening state (hacked, in process, timer) and the producer state.
    void DumpState(nlohmann::json& out) const override;

protected:
    /// The outline redraw of this kind.
    virtual void Redraw();
    /// Whether the redraw passes the container itself as producer (boxes do).
    virtual bool RedrawPassesProducer() const { return false; }
    /// The timer reached zero.
    virtual void OnOpened() = 0;
    /// Gives at once, as much as asked (the rest when that would reach the maximum), spawns
    /// it as loot and empties the container when nothing is left (heaps and trees).
    void GiveAtOnce(ResourceType type, float needCount, const ResourceCallback& callback, AbstractResourceCollector* collector);
    /// Every output's produceCount taken at once with no survivor: the loot lies unclaimed.
    void Spill();
    /// Each survivor of the opening task, one frame's duration from now: not busy and
    /// reported done; its opening loop stops at once.
    void ReleaseTaskSurvivorsAfterAFrame();
    /// The same, at once.
    void ReleaseTaskSurvivorsNow();
    /// The navigation mesh helper on the container, when there is one.
    void UpdateNavigation(bool collectNewColliders);

    std::shared_ptr<CollectResourceTask> openTask_;
    /// The starting survivor, whatever its kind (`human` is set for survivors only).
    Ref<AbstractResourceCollector> starter_;

private:
    Routine ReleaseAfter(Ref<AbstractResourceCollector> collector, float delay);
    float openProgress_ = 0.0f;
};

}  // namespace ash
