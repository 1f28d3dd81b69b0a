#pragma once
/// The designer data of an ordinary craft item (tools, buildings, train parts, the
/// survivor item): what its levels cost, how long they take, and how it is used as a tool.
/// Numbers in its tags are read with the "en-US" format on every device.

#include <string>
#include <vector>

#include "core/vocabulary/IScriptableObjectData.h"
#include "economy/TagLookup.h"

namespace ash {

class RequiredResourcesSO : public IScriptableObjectData {
public:
    static constexpr const char* kAssetKind = "RequiredResourcesSO";
    std::string name;

    ResourceType craftItem = ResourceType::none;  ///< the type the item is
    std::vector<NeedResource> itemsList;           ///< what the levels cost
    std::vector<NeedOtherResource> needOtherResourceList;
    std::vector<AdditionalParameters> additionalParamsList;
    CraftParameters craftParams;
    float stopingDistance = 0.0f;   ///< metres from the item where survivors stand
    int collectorsCount = 0;        ///< survivors one order takes
    float takeResourceCount = 0.0f; ///< units one action takes when used as a tool

    template <class F>
    static void Describe(F& f) {
        f.Field("craftItem", &RequiredResourcesSO::craftItem);
        f.Field("itemsList", &RequiredResourcesSO::itemsList);
        f.Field("needOtherResourceList", &RequiredResourcesSO::needOtherResourceList);
        f.Field("additionalParamsList", &RequiredResourcesSO::additionalParamsList);
        f.Field("craftParams", &RequiredResourcesSO::craftParams);
        f.Field("stopingDistance", &RequiredResourcesSO::stopingDistance);
        f.Field("collectorsCount", &RequiredResourcesSO::collectorsCount);
        f.Field("takeResourceCount", &RequiredResourcesSO::takeResourceCount);
    }

    /// The editor reset: an empty requirement list.
    void SetDefaults();

    std::vector<NeedResource> GetNeedResourceList() const override { return itemsList; }
    ResourceType GetCraftItem() const override { return craftItem; }
    float GetStopingDistance() const override { return stopingDistance; }
    float GetAssembleTime() const override { return craftParams.craftTime; }
    int GetCollectorsCount() const override { return collectorsCount; }
    const CraftParameters& GetCraftParameters() const override { return craftParams; }
    TagValue GetValueByTag(std::string_view tag, std::string_view returnType) const override;
    std::optional<float> GetFloatTag(std::string_view tag) const override;
    /// After loading: the tags are parsed now, once.
    void OnLoaded() const { tags_.Build(additionalParamsList, NumberCulture::EnUS()); }
    float GetTakeResourceCount() const override { return takeResourceCount; }
    std::vector<NeedOtherResource> GetNeedOtherResourceList() const override { return needOtherResourceList; }
    void SetNeedResourceList(const std::vector<NeedResource>& list) override { itemsList = list; }
    const std::vector<AdditionalParameters>& GetAdditionalParameters() const override { return additionalParamsList; }
    const std::string& GetAssetName() const override { return name; }

private:
    TagTable tags_;  ///< the additional parameters, parsed once
};

}  // namespace ash
