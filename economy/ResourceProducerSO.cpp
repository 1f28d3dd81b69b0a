/*
 * Answers the general asset queries for a resource source from its outputs and tags. Tag reads
 * pass the same en-US culture that OnLoaded builds the table with, so they reuse that table.
 */
#include "economy/ResourceProducerSO.h"

#include "economy/TagLookup.h"

namespace ash {

std::vector<NeedResource> ResourceProducerSO::GetNeedResourceList() const {
    std::vector<NeedResource> out;
    // Outputs without a condition are skipped, so positions here need not match those in
    // itemsList.
    for (const auto& entry : itemsList)
        if (entry.needResource) out.push_back(*entry.needResource);
    return out;
}

ResourceType ResourceProducerSO::GetCraftItem() const {
    LogNotSupported(kAssetKind, name, "GetCraftItem");
    return ResourceType::none;
}

float ResourceProducerSO::GetStopingDistance() const { return itemsList.empty() ? 0.0f : itemsList.front().stopDistance; }

const CraftParameters& ResourceProducerSO::GetCraftParameters() const {
    LogNotSupported(kAssetKind, name, "GetCraftParameters");
    // Static because the caller gets a reference, which must outlive this call.
    static const CraftParameters kDefaults;
    return kDefaults;
}

TagValue ResourceProducerSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    return tags_.Lookup(additionalParamsList, tag, returnType, NumberCulture::EnUS(), kAssetKind, name);
}

std::optional<float> ResourceProducerSO::GetFloatTag(std::string_view tag) const {
    return tags_.Float(additionalParamsList, tag, NumberCulture::EnUS(), kAssetKind, name);
}

}  // namespace ash
