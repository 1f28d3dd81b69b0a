#pragma once
/// A loot object lying on the ground, spawned by a container: survivors pick it up like
/// any producer, and it is destroyed once picked clean. Every instance is saved (under a
/// GUID of its own) and is recreated from the loot template of its first resource type.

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

    /// Ignored: a loot object is known by its GUID only.
    void SetID(const std::string& value) override {}
    /// The instance's random identifier (GUID text), drawn once when it joins an object.
    std::string GetID() const override { return guid_; }
    /// Draws the identifier from the engine's identifier stream (templates get none; a
    /// copy made from a template draws its own).
    void OnAttached() override;

    void DumpState(nlohmann::json& out) const override;

private:
    std::string guid_;
};

}  // namespace ash
