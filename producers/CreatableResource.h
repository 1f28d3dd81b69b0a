#pragma once
/// Dropped goods made at run time (checkpoint trades, expedition loads): a producer whose
/// content is its own resource list, not its designer data. It hands out one unit per take
/// at once and is destroyed 0.1 s after its last unit. Every instance is saved (under a
/// GUID of its own) and gets its list back on load.

#include "producers/DataResourceProducer.h"

namespace ash {

class CreatableResource : public DataResourceProducer {
    ASH_COMPONENT(CreatableResource)
public:
    template <class F>
    static void Describe(F& f) {
        DataResourceProducer::Describe(f);
    }

    /// Enabled and the list holds more than nothing of `t`.
    bool CanProduce(ResourceType t) override;
    /// The list's count of `t`; 0 without an entry.
    float GetRemainResourceCount(ResourceType t) override;
    /// At once, whatever is asked: min(count, 1) of `t`; the callback hears (given, the
    /// new count). An entry that reached 0 leaves the scheduler; once every entry is
    /// empty the producer empties itself.
    void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                     AbstractResourceCollector* collector) override;
    /// Switches off and destroys the scene object 0.1 s later.
    void ResourceIsEmpty() override;

    /// Replaces the resource list.
    void SetResourceList(const std::vector<CollectablesItemCount>& list) override { resourcesList = list; }
    /// Ignored: dropped goods are known by their GUID only.
    void SetID(const std::string& value) override {}
    /// The instance's random identifier (GUID text), drawn once when it joins an object.
    std::string GetID() const override { return guid_; }
    /// Draws the identifier from the engine's identifier stream (templates get none; a
    /// copy made from a template draws its own).
    void OnAttached() override;

    void DumpState(nlohmann::json& out) const override;

private:
    std::string guid_;
    void GiveNow(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector, bool hasCollector);
    Routine GiveNextFrame(ResourceType type, ResourceCallback callback, Ref<AbstractResourceCollector> collector,
                          bool hasCollector);
    /// How deep takes are nested inside this producer's callbacks right now.
    int callbackDepth_ = 0;
};

}  // namespace ash
