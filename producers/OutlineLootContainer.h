#pragma once
/// The base of the four outline containers (OutlineNotSpawn…ResourceContainer): closed
/// producers opened like a box (tap, survivors, timer) that, once open, give their
/// resources straight into the survivors' backpacks (no loot is spawned). They differ in
/// what happens when they run dry and whether they refill.

#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/ProducerLootContainer.h"

namespace ash {

class CollectResourceTask;
class HumanCollector;

class OutlineLootContainer : public ProducerLootContainer {
public:
    OutlineLootContainer() = default;
    /// A copy keeps the designer fields; it is not opening.
    OutlineLootContainer(const OutlineLootContainer& o)
        : ProducerLootContainer(o), needCollectorsCount(o.needCollectorsCount) {}

    // ---- fields, in declaration order (with those of the opening and isNeedTap) ----
    int needCollectorsCount = 0;  ///< not read by any behaviour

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

    /// isEnable, and SetEnable (offered to the scheduler once loaded when true).
    void SetEnableState(bool enable, ILootContainer* childContainer) override;

protected:
    /// The container passes itself to its outline redraw unless told otherwise.
    bool RedrawPassesProducer() const override { return true; }
    /// Whether the opened container asks for its resource panel.
    virtual bool CreatesResourcePanelWhenOpened() const { return false; }
    /// The loot entry of `t` with its produce time shortened by the survivors' skill for
    /// the open animation (the handler's rule); the base item without a handler.
    std::optional<ProduceResource> SkillShortenedItem(ResourceType t);
    void OnOpened() override;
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
