#include "economy/RequiredResourcesSO.h"

#include "economy/TagLookup.h"

namespace ash {

void RequiredResourcesSO::SetDefaults() { itemsList.clear(); }

TagValue RequiredResourcesSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    // craft item numbers are authored with a decimal point, whatever the device
    return tags_.Lookup(additionalParamsList, tag, returnType, NumberCulture::EnUS(), kAssetKind, name);
}

std::optional<float> RequiredResourcesSO::GetFloatTag(std::string_view tag) const {
    return tags_.Float(additionalParamsList, tag, NumberCulture::EnUS(), kAssetKind, name);
}

}  // namespace ash
