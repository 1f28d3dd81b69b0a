/*
 * Reads a storage's tags in the device's number format, passing that format on every call so that
 * the tag table can notice a change and parse again.
 */
#include "economy/StorageSO.h"

#include "economy/TagLookup.h"

namespace ash {

TagValue StorageSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    return tags_.Lookup(additionalParamsList, tag, returnType, NumberCulture::Device(), kAssetKind, name);
}

void StorageSO::SetNeedResourceList(const std::vector<NeedResource>&) {
    LogNotSupported(kAssetKind, name, "SetNeedResourceList");
}

std::optional<float> StorageSO::GetFloatTag(std::string_view tag) const {
    return tags_.Float(additionalParamsList, tag, NumberCulture::Device(), kAssetKind, name);
}

}  // namespace ash
