#pragma once
/// A loot object lying on the ground, spawned by a container: survivors pick it up like
/// any producer, and it is destroyed once picked clean. Every instance is saved (its
/// identifier is a fresh GUID on every ask) and is recreated from the loot template of
/// its first resource type.

#include "producers/DataResourceProducer.h"

namespace ash {

class LootDestroyResource : public DataResourceProducer {
    ASH_COMPONENT(LootDestroyResource)
public:
    template <class F>
    static void Describe(F& f) {
        DataResourceProducer::Describe(f);
    }

    /// First frame: the producer set-up, then (type, maximum) of the first output is
    /// appended to resourcesList.
    void Start() override;
    /// Switches off and destroys the scene object (at the end of the frame).
    void ResourceIsEmpty() override;

    /// Ignored: a loot object has no identifier of its own.
    void SetID(const std::string& value) override {}
    /// A new random identifier (GUID text) on every call.
    std::string GetID() const override;

    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
