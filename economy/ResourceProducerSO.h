#pragma once
/// The designer data of a resource source: its outputs, how long it takes to refill and
/// how much survivors prefer it. Numbers in its tags are read with the "en-US" format.

#include <string>
#include <vector>

#include "core/vocabulary/IScriptableObjectData.h"
#include "economy/TagLookup.h"
#include "core/vocabulary/ProduceResource.h"

namespace ash {

class ResourceProducerSO : public IScriptableObjectData {
public:
    static constexpr const char* kAssetKind = "ResourceProducerSO";
    std::string name;

    std::vector<ProduceResource> itemsList;  ///< the outputs
    std::vector<AdditionalParameters> additionalParamsList;
    float recoveryTime = 0.0f;  ///< seconds an emptied producer takes to refill
    float priority = 0.0f;      ///< higher is preferred

    template <class F>
    static void Describe(F& f) {
        f.Field("itemsList", &ResourceProducerSO::itemsList);
        f.Field("additionalParamsList", &ResourceProducerSO::additionalParamsList);
        f.Field("recoveryTime", &ResourceProducerSO::recoveryTime);
        f.Field("priority", &ResourceProducerSO::priority);
    }

    /// The tool condition of every output that has one, in output order.
    std::vector<NeedResource> GetNeedResourceList() const override;
    /// Not supported for producers: logged as a programming error; answers none.
    ResourceType GetCraftItem() const override;
    /// stopDistance of the first output (0 without outputs).
    float GetStopingDistance() const override;
    float GetAssembleTime() const override { return 0.0f; }
    int GetCollectorsCount() const override { return 0; }
    /// Not supported for producers: logged as a programming error; answers defaults.
    const CraftParameters& GetCraftParameters() const override;
    TagValue GetValueByTag(std::string_view tag, std::string_view returnType) const override;
    std::optional<float> GetFloatTag(std::string_view tag) const override;
    /// After loading: the tags are parsed now, once.
    void OnLoaded() const { tags_.Build(additionalParamsList, NumberCulture::EnUS()); }
    float GetTakeResourceCount() const override { return 0.0f; }
    std::vector<NeedOtherResource> GetNeedOtherResourceList() const override { return {}; }
    /// Does nothing.
    void SetNeedResourceList(const std::vector<NeedResource>&) override {}
    const std::vector<AdditionalParameters>& GetAdditionalParameters() const override { return additionalParamsList; }
    const std::string& GetAssetName() const override { return name; }

private:
    TagTable tags_;  ///< the additional parameters, parsed once
};

}  // namespace ash
