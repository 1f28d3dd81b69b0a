#pragma once
/// The designer data of a storage building: its craft type, what its levels cost, its
/// capacity per level. Numbers in its tags are read with the device's number format (the
/// "deviceCulture" scene setting; a decimal point when unset).

#include <string>
#include <vector>

#include "core/vocabulary/IScriptableObjectData.h"
#include "economy/TagLookup.h"

namespace ash {

class StorageSO : public IScriptableObjectData {
public:
    static constexpr const char* kAssetKind = "StorageSO";
    std::string name;

    ResourceType craftItem = ResourceType::none;
    std::vector<NeedResource> needForCraftList;
    std::vector<NeedOtherResource> needOtherResourceList;
    std::vector<AdditionalParameters> additionalParamsList;
    CraftParameters craftParams;
    float capacity = 0.0f;  ///< units per kept type per level
    float stopingDistance = 0.0f;
    int collectorsCount = 0;
    float takeResourceCount = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("craftItem", &StorageSO::craftItem);
        f.Field("needForCraftList", &StorageSO::needForCraftList);
        f.Field("needOtherResourceList", &StorageSO::needOtherResourceList);
        f.Field("additionalParamsList", &StorageSO::additionalParamsList);
        f.Field("craftParams", &StorageSO::craftParams);
        f.Field("capacity", &StorageSO::capacity);
        f.Field("stopingDistance", &StorageSO::stopingDistance);
        f.Field("collectorsCount", &StorageSO::collectorsCount);
        f.Field("takeResourceCount", &StorageSO::takeResourceCount);
    }

    /// The editor reset: nothing.
    void SetDefaults() {}

    std::vector<NeedResource> GetNeedResourceList() const override { return needForCraftList; }
    ResourceType GetCraftItem() const override { return craftItem; }
    float GetStopingDistance() const override { return stopingDistance; }
    float GetAssembleTime() const override { return craftParams.craftTime; }
    int GetCollectorsCount() const override { return collectorsCount; }
    const CraftParameters& GetCraftParameters() const override { return craftParams; }
    TagValue GetValueByTag(std::string_view tag, std::string_view returnType) const override;
    /// Its tags are parsed on first use: the device's number format is a scene setting,
    /// known only once the whole scene file is read.
    std::optional<float> GetFloatTag(std::string_view tag) const override;
    float GetTakeResourceCount() const override { return takeResourceCount; }
    std::vector<NeedOtherResource> GetNeedOtherResourceList() const override { return needOtherResourceList; }
    /// Not supported for storages: logged as a programming error; nothing changes.
    void SetNeedResourceList(const std::vector<NeedResource>& list) override;
    const std::vector<AdditionalParameters>& GetAdditionalParameters() const override { return additionalParamsList; }
    const std::string& GetAssetName() const override { return name; }

private:
    TagTable tags_;  ///< the additional parameters, parsed once
};

}  // namespace ash
