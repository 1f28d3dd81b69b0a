#pragma once
/// The base of the four outline containers (OutlineNotSpawn…ResourceContainer): closed
/// producers opened like a box (tap, survivors, timer) that, once open, give their
/// resources straight into the survivors' backpacks (no loot is spawned). They differ in
/// what happens when they run dry and whether they refill.

#include <memory>
#include <vector>

#include "core/Timer.h"
#include "core/vocabulary/ILootContainer.h"
#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ContainerOpening.h"

namespace ash {

class CollectResourceTask;
class HumanCollector;

class OutlineLootContainer : public AbstractResourceProducer, public ILootContainer {
public:
    OutlineLootContainer() = default;
    /// A copy keeps the designer fields; it is closed and not opening.
    OutlineLootContainer(const OutlineLootContainer& o);

    // ---- fields, in declaration order ----
    bool isNeedTap = true;
    CollectAnimationType openTypeAnim = CollectAnimationType::CrowbarWorking;
    int needCollectorsCount = 0;  ///< not read by any behaviour
    Ref<Transform> openPoint;
    Ref<HumanCollector> human;
    bool isHacked = false;
    bool isInHackProcess = false;
    Timer unlockTimer{TimerMode::counterFixedUpdate, false};
    Ref<GameObject> hackIcon;
    std::vector<SoundType> soundTypes;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("isNeedTap", &OutlineLootContainer::isNeedTap);
        f.Field("openTypeAnim", &OutlineLootContainer::openTypeAnim);
        f.Field("needCollectorsCount", &OutlineLootContainer::needCollectorsCount);
        f.Field("openPoint", &OutlineLootContainer::openPoint);
        f.Field("isHacked", &OutlineLootContainer::isHacked);
        f.Field("soundTypes", &OutlineLootContainer::soundTypes);
    }

    /// First frame: the producer set-up, the outline, the opened action on the timer.
    void Start() override;
    /// Advances the opening timer and its progress.
    void FixedUpdate() override;

    // ---- ILootContainer ----
    void CreateOpenContainerTask() override;
    /// The producer tap of the handler.
    void OnPlayerTapObject() override;
    bool IsHacked() override { return isHacked; }
    /// isHacked and the outline.
    void SetHackedState(bool hacked) override;
    bool IsContainerEnable() override { return isEnable; }
    /// isEnable, and SetEnable (offered to the scheduler once loaded when true).
    void SetEnableState(bool enable, ILootContainer* childContainer) override;
    std::vector<ProduceResource> GetLootItems() override;
    Transform* GetTransform() override { return transform(); }
    bool IsVisible() override;
    /// Hides the container for false; true never shows a hidden one.
    void SetVisible(bool visible) override;
    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    CollectAnimationType GetOpenTypeAnim() override { return openTypeAnim; }
    Timer* GetUnlockTimer() override { return &unlockTimer; }
    Transform* GetOpenPoint() override { return openPoint.get(); }
    void SetCraftFillerUI(CraftFillerUI* panel) override {}
    bool IsNeedTap() override { return isNeedTap; }
    bool IsInHackProcess() override { return isInHackProcess; }
    std::vector<SoundType> GetSoundTypes() override { return soundTypes; }

    /// A survivor reached the open point and starts working.
    void OnSurvivorArrived(AbstractResourceCollector* collector);

    void DumpState(nlohmann::json& out) const override;

protected:
    /// The outline redraw (the container passes itself as producer unless told otherwise).
    void Redraw();
    virtual bool RedrawPassesProducer() const { return true; }
    /// Whether the opened container asks for its resource panel.
    virtual bool CreatesResourcePanelWhenOpened() const { return false; }
    /// The loot entry of `t` with its produce time shortened by the survivors' skill for
    /// the open animation (the handler's rule); the base item without a handler.
    std::optional<ProduceResource> SkillShortenedItem(ResourceType t);

private:
    void OnOpened();
    std::shared_ptr<CollectResourceTask> openTask_;
    Ref<AbstractResourceCollector> starter_;  ///< the starting survivor, whatever its kind
    float openProgress_ = 0.0f;
};

/// Stays switched off (its outline off) when dry.
class OutlineNotSpawnResourceContainer : public OutlineLootContainer {
    ASH_COMPONENT(OutlineNotSpawnResourceContainer)
public:
    template <class F>
    static void Describe(F& f) {
        OutlineLootContainer::Describe(f);
    }
    std::optional<ProduceResource> GetCurrentItem(ResourceType t) override { return SkillShortenedItem(t); }
    /// Off and redrawn.
    void ResourceIsEmpty() override;

protected:
    bool CreatesResourcePanelWhenOpened() const override { return true; }
};

/// Hidden when dry.
class OutlineNotSpawnHideResourceContainer : public OutlineLootContainer {
    ASH_COMPONENT(OutlineNotSpawnHideResourceContainer)
public:
    template <class F>
    static void Describe(F& f) {
        OutlineLootContainer::Describe(f);
    }
    /// Off and hidden.
    void ResourceIsEmpty() override;

protected:
    bool RedrawPassesProducer() const override { return false; }
};

/// Refills after its recovery time.
class OutlineNotSpawnRecoverResourceContainer : public OutlineLootContainer {
    ASH_COMPONENT(OutlineNotSpawnRecoverResourceContainer)
public:
    template <class F>
    static void Describe(F& f) {
        OutlineLootContainer::Describe(f);
    }
    std::optional<ProduceResource> GetCurrentItem(ResourceType t) override { return SkillShortenedItem(t); }
    /// Off and redrawn.
    void ResourceIsEmpty() override;
    /// Nothing given, enabled again, redrawn.
    void RecoverResource() override;
};

/// Refills after its recovery time, with stock props that shrink and grow back.
class OutlineNotSpawnShowHideRecoverResourceContainer : public OutlineLootContainer {
    ASH_COMPONENT(OutlineNotSpawnShowHideRecoverResourceContainer)
public:
    OutlineNotSpawnShowHideRecoverResourceContainer() = default;
    OutlineNotSpawnShowHideRecoverResourceContainer(const OutlineNotSpawnShowHideRecoverResourceContainer& o)
        : OutlineLootContainer(o), resourceItemsFolder(o.resourceItemsFolder) {}

    Ref<GameObject> resourceItemsFolder;  ///< its children are the visible stock props

    template <class F>
    static void Describe(F& f) {
        OutlineLootContainer::Describe(f);
        f.Field("resourceItemsFolder", &OutlineNotSpawnShowHideRecoverResourceContainer::resourceItemsFolder);
    }

    /// First frame: as every outline container, then the stock props.
    void Start() override;
    std::optional<ProduceResource> GetCurrentItem(ResourceType t) override { return SkillShortenedItem(t); }
    /// ⌈canGive⌉ props hidden.
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;
    /// Off and redrawn.
    void ResourceIsEmpty() override;
    /// Nothing given, enabled again, the stock props shown, redrawn.
    void RecoverResource() override;
    /// Every prop hidden, then the first n shown, n = what is left of the first output's
    /// type (clamped to the number of props).
    void ShowStockProps();

    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
