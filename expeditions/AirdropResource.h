#pragma once
/// The supply plane's crate: building materials, parts and fuel sized to the storages.
/// It falls when the offer is accepted, is enabled when it lands, hands out one unit per
/// take and is destroyed 0.1 s after its last unit. Crates are never saved (identifier "0").

#include "core/vocabulary/IAirdropExtension.h"
#include "producers/CreatableResource.h"

namespace ash {

class AirdropResource : public CreatableResource, public IAirdropExtension {
    ASH_COMPONENT(AirdropResource)
public:
    bool isPlaySound = true;  ///< the landing sound plays

    template <class F>
    static void Describe(F& f) {
        CreatableResource::Describe(f);
        f.Field("isPlaySound", &AirdropResource::isPlaySound);
    }

    /// Sets isEnable; switching on offers each listed type that can be produced, once the
    /// saved game has loaded.
    void SetEnable(bool b) override;
    /// Switches off, leaves AdsHandler's list and is destroyed 0.1 s later.
    void ResourceIsEmpty() override;
    void SetID(const std::string& value) override {}
    std::string GetID() const override { return "0"; }

    // ---- IAirdropExtension ----
    void SetParameters() override {}
    Transform* GetTransform() override { return transform(); }
    /// As remaining: a simple crate's full bar is what it holds now.
    float GetMaxResourceCount(ResourceType type) override { return GetRemainResourceCount(type); }
    float GetRemainResourceCount(ResourceType type) override { return CreatableResource::GetRemainResourceCount(type); }
    float GetResourceCount(ResourceType type) override { return GetRemainResourceCount(type); }
    /// Adds to the type's entry, or appends one.
    void AddResourceCount(ResourceType type, float count) override;
    /// Sets the type's entry, or appends one.
    void SetResourceCount(ResourceType type, float count) override;
    void SetSound(bool playSound) override { isPlaySound = playSound; }

    /// The first collision while not yet enabled, with the ground or another crate, lands it.
    void OnCollisionEnter(const Collision& collision) override;

    /// Whether it has touched down.
    bool IsLanded() const { return landed_; }

    void DumpState(nlohmann::json& out) const override;

private:
    Routine RegisterWhenLoaded();
    CollectablesItemCount* Entry(ResourceType type);
    bool landed_ = false;
};

}  // namespace ash
