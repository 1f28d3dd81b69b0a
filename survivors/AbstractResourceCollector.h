#pragma once
/// The part of a survivor the rest of the game talks to. This base carries what the game
/// context reads of every survivor (its record, its assignment, its flags, its designer
/// data) and the operations the context calls; the concrete survivor adds movement and
/// decisions.

#include <memory>

#include "core/MainRefs.h"
#include "economy/CollectorSO.h"
#include "economy/ResourceManagerParams.h"
#include "platform/math/Math.h"
#include "persistence/SaveRecords.h"

namespace ash {

class Transform;

class AbstractResourceCollector : public MainRefs {
public:
    AbstractResourceCollector() = default;
    /// A copy (a spawned survivor) gets its own record, a copy of the template's.
    AbstractResourceCollector(const AbstractResourceCollector& o);

    std::shared_ptr<CollectorSO> SOData;  ///< backpack capacities (the first survivor's count)
    bool isEnable = false;    ///< takes jobs
    bool isNeedSave = false;  ///< saved and counted as a member of the group
    std::shared_ptr<CollectorData> collectorData = std::make_shared<CollectorData>();
    bool isBusy = false;      ///< has a job
    /// The current assignment, or none.
    std::shared_ptr<ResourceManagerParams> managerParams;

    template <class F>
    static void Describe(F& f) {
        f.Field("SOData", &AbstractResourceCollector::SOData);
        f.Field("isEnable", &AbstractResourceCollector::isEnable);
        f.Field("isNeedSave", &AbstractResourceCollector::isNeedSave);
    }

    /// Whether the survivor works at `target` now.
    virtual bool IsCollectorHaveTarget(Transform* target) = 0;
    /// The standing point it holds at its target.
    virtual Vector3 GetCollectorCirclePoint() = 0;
    /// Set-up after spawning, from the saved record or none; nothing here.
    virtual void OnSpawnProcedure(std::shared_ptr<CollectorData> data) {}
};

}  // namespace ash
