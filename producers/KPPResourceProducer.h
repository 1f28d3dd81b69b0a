#pragma once
/// The checkpoint's goods: a stock that only the checkpoint trade takes from (survivors
/// never do). Its props shrink as goods are traded, and while anything has been taken it
/// refills one unit per type every recovery period; the period shortens with the level
/// (designer tag "recoveryTimeDecrement" per level).

#include <functional>
#include <vector>

#include "platform/scene/GameObject.h"
#include "producers/AbstractResourceProducer.h"
#include "producers/RecoverableResourceProducer.h"

namespace ash {

class KPPResourceProducer : public AbstractResourceProducer {
    ASH_COMPONENT(KPPResourceProducer)
public:
    using PortionAction = RecoverableResourceProducer::PortionAction;

    KPPResourceProducer() = default;
    /// A copy keeps the designer fields and is not recovering.
    KPPResourceProducer(const KPPResourceProducer& o)
        : AbstractResourceProducer(o), resourceItemsFolder(o.resourceItemsFolder), resourceFoldersList(o.resourceFoldersList) {}

    Ref<GameObject> resourceItemsFolder;              ///< the prop set in use
    std::vector<Ref<GameObject>> resourceFoldersList;  ///< one prop set per level
    PortionAction action;                              ///< per-portion hook (nothing sets it)
    bool isInRecovery = false;                         ///< a refill period is running
    /// Seconds of the refill period running now; −1 when not recovering.
    float recoveryTime = -1.0f;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("resourceItemsFolder", &KPPResourceProducer::resourceItemsFolder);
        f.Field("resourceFoldersList", &KPPResourceProducer::resourceFoldersList);
    }

    /// First frame: the producer set-up, then the prop set of the level.
    void Start() override;
    /// As the recoverable producer's.
    void SetResourceItemsFolder();
    void ShowLevelProps();

    /// Survivors never take the checkpoint's goods.
    bool CanProduce(ResourceType t) override { return false; }
    /// Hides ⌈canGive⌉ props (or calls the hook), then starts the refill unless it runs.
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override;
    /// Nothing beyond the base switching off.
    void ResourceIsEmpty() override {}
    /// level × the maximum of the output giving `t` (0 when none gives it).
    float GetMaxResourceCount(ResourceType t) const;
    /// Seconds of one refill period: the asset's recoveryTime × (1 − "recoveryTimeDecrement"
    /// × level); a missing tag counts as 0.
    float RecoveryPeriod() const;

    void DumpState(nlohmann::json& out) const override;

private:
    /// One refill period, then one unit back per type taken; again while anything was.
    Routine RecoveryRoutine();
};

}  // namespace ash
