#pragma once
/// A golden airdrop: a crate of one resource type ordered from the airdrop choice panel.
/// Orders of one type merge into the first crate of that type, so the scene holds one
/// golden crate per type with the sum; every golden crate is kept in the save
/// (GetAirdropData) and delivered again at load (CreateAirdropObject).

#include <memory>

#include "core/vocabulary/IAirdropExtension.h"
#include "persistence/SaveRecords.h"
#include "producers/AbstractResourceProducer.h"

namespace ash {

class GoldenAirdropResource : public AbstractResourceProducer, public IAirdropExtension {
    ASH_COMPONENT(GoldenAirdropResource)
public:
    ResourceType resourceType = ResourceType::none;  ///< designer-set
    float maxCount = 0.0f;  ///< what one golden order delivers, units; designer-set
    float count = 0.0f;     ///< what it holds now, units
    bool isPlaySound = true;  ///< the landing sound plays

    template <class F>
    static void Describe(F& f) {
        AbstractResourceProducer::Describe(f);
        f.Field("resourceType", &GoldenAirdropResource::resourceType);
        f.Field("maxCount", &GoldenAirdropResource::maxCount);
        f.Field("isPlaySound", &GoldenAirdropResource::isPlaySound);
    }

    /// Sets isEnable; switching on offers its type, when it can produce it, once the saved
    /// game has loaded.
    void SetEnable(bool b) override;
    /// Enabled, `t` is its type and it holds more than nothing.
    bool CanProduce(ResourceType t) override;
    /// At once, whatever is asked: min(count, 1); the callback hears (given, the new
    /// count). At 0 it leaves the scheduler and empties itself.
    void GetResource(ResourceType requiredResourceType, float needCount, ResourceCallback callback,
                     AbstractResourceCollector* collector) override;
    /// Enabled again while it still holds something; otherwise it leaves AdsHandler's list
    /// and is destroyed 0.1 s later.
    void ResourceIsEmpty() override;

    // ---- IAirdropExtension ----
    void SetParameters() override {}
    Transform* GetTransform() override { return transform(); }
    /// maxCount for its type, else 0.
    float GetMaxResourceCount(ResourceType type) override { return type == resourceType ? maxCount : 0.0f; }
    /// count for its type, else 0.
    float GetRemainResourceCount(ResourceType type) override { return type == resourceType ? count : 0.0f; }
    float GetResourceCount(ResourceType type) override { return GetRemainResourceCount(type); }
    /// count += n (the type is not read).
    void AddResourceCount(ResourceType type, float n) override { count += n; }
    /// count = n (the type is not read).
    void SetResourceCount(ResourceType type, float n) override { count = n; }
    void SetSound(bool playSound) override { isPlaySound = playSound; }

    /// The first collision while not yet enabled, with the ground or another crate, lands it.
    void OnCollisionEnter(const Collision& collision) override;

    /// The save record: type, count, world position and Euler angles.
    std::shared_ptr<AirdropData> GetAirdropData() const;

    /// Whether it has touched down.
    bool IsLanded() const { return landed_; }

    void DumpState(nlohmann::json& out) const override;

private:
    Routine RegisterWhenLoaded();
    bool landed_ = false;
};

}  // namespace ash
