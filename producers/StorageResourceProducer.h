#pragma once
/// The stock dispenser of a storage: survivors take the storage's stock through it (for
/// example when a craft item needs what is already stored). It sits on the storage's own
/// scene object and hands stock out at once, without a produce time.

#include "producers/AbstractResourceProducer.h"

namespace ash {

class AbstractStorage;

class StorageResourceProducer : public AbstractResourceProducer {
    ASH_COMPONENT(StorageResourceProducer)
public:
    StorageResourceProducer() = default;
    StorageResourceProducer(const StorageResourceProducer& o) : AbstractResourceProducer(o) {}

    /// The storage on the same scene object, found at creation.
    Ref<AbstractStorage> storage;

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
    }

    /// Finds the storage on the same object.
    void Awake() override;

    /// Enabled, the storage keeps `t` and holds at least one unit of it beyond its
    /// reservations.
    bool CanProduce(ResourceType t) override;
    /// At once: takes the output's produceCount (or the whole stock when that is less) out
    /// of the storage and reports (given, the stock before this take). The amount asked
    /// for is not consulted.
    void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                     AbstractResourceCollector* collector) override;
    void GetResourceProcedure(const ProduceResource& item, float canGive, AbstractResourceCollector* collector) override {
        AbstractResourceProducer::GetResourceProcedure(item, canGive, collector);
    }
    /// A storage never runs dry as a producer: nothing happens.
    void ResourceIsEmpty() override {}

    void DumpState(nlohmann::json& out) const override;

private:
    /// One take; shared by the direct call and the deferred one.
    void GiveNow(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector, bool hasCollector);
    Routine GiveNextFrame(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector,
                          bool hasCollector);
    /// How deep takes are nested inside this producer's callbacks right now.
    int callbackDepth_ = 0;
};

}  // namespace ash
