#include "economy/StorageSO.h"

#include "economy/TagLookup.h"

namespace ash {

TagValue StorageSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    return LookUpTag(additionalParamsList, tag, returnType, NumberCulture::Device(), kAssetKind, name);
}

void StorageSO::SetNeedResourceList(const std::vector<NeedResource>&) {
    LogNotSupported(kAssetKind, name, "SetNeedResourceList");
}

}  // namespace ash
