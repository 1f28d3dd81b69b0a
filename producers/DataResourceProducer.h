#pragma once
/// The producers whose content is data rather than scene set-up (NotRecoveryHideResource,
/// LootDestroyResource, CreatableResource): a producer kind and a resource list, through
/// which the save records what the object is and recreates it.

#include <vector>

#include "core/vocabulary/IResourceProducerExtention.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

class DataResourceProducer : public AbstractResourceProducer, public IResourceProducerExtention {
public:
    DataResourceProducer() = default;
    DataResourceProducer(const DataResourceProducer& o)
        : AbstractResourceProducer(o), IResourceProducerExtention(o), producerType(o.producerType), resourcesList(o.resourcesList) {}

    /// How a saved instance is recreated. Designer-set.
    ResourceProducerType producerType = ResourceProducerType::none;
    /// What the object is (or holds).
    std::vector<CollectablesItemCount> resourcesList;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("producerType", &DataResourceProducer::producerType);
        f.Field("resourcesList", &DataResourceProducer::resourcesList);
    }

    /// Ignored here (the list follows the designer data).
    void SetResourceList(const std::vector<CollectablesItemCount>& list) override {}
    std::vector<CollectablesItemCount> GetResourceList() override { return resourcesList; }
    ResourceProducerType GetProducerType() override { return producerType; }

    void DumpState(nlohmann::json& out) const override;

protected:
    /// Appends (type, maximum) of the first output, so that the save knows what it is.
    void RecordFirstOutput();
};

}  // namespace ash
