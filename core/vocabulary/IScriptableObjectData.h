#pragma once
/// The common face of the designer data assets (RequiredResourcesSO, StorageSO,
/// ResourceProducerSO), so that the scheduler, the panels and the survivors treat craft
/// items, storages and producers alike. Operations in slot order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary/NeedOtherResource.h"
#include "core/vocabulary/NeedResource.h"
#include "core/vocabulary/TagValue.h"
#include "core/vocabulary/AdditionalParameters.h"
#include "core/vocabulary/CraftParameters.h"

namespace ash {

class IScriptableObjectData {
public:
    virtual ~IScriptableObjectData() = default;

    /// 1. The resources the levels cost (craft items, storages) or the tool conditions of
    ///    the outputs (producers).
    virtual std::vector<NeedResource> GetNeedResourceList() const = 0;
    /// 2. The type the asset describes. Producer assets do not support it (logged as a
    ///    programming error; answers none).
    virtual ResourceType GetCraftItem() const = 0;
    /// 3. Metres from the object where a survivor stops.
    virtual float GetStopingDistance() const = 0;
    /// 4. Base assembling time, seconds.
    virtual float GetAssembleTime() const = 0;
    /// 5. How many survivors one job on it takes.
    virtual int GetCollectorsCount() const = 0;
    /// 6. Price growth and craft time. Producer assets do not support it (logged as a
    ///    programming error; answers default parameters).
    virtual const CraftParameters& GetCraftParameters() const = 0;
    /// 7. The additional parameter named `tag` (ordinal, case-sensitive; the first one
    ///    wins): parsed as a 32-bit float when `returnType` is "float", the text itself
    ///    when it is "string"; the integer -1000 when there is no such parameter or the
    ///    return type is anything else. A float text that does not parse logs a format
    ///    error naming the asset and the tag (once) and answers -1000. The texts are
    ///    parsed once per asset, not on every call.
    virtual TagValue GetValueByTag(std::string_view tag, std::string_view returnType) const = 0;
    /// 8. Units one action takes when the asset describes a tool.
    virtual float GetTakeResourceCount() const = 0;
    /// 9. Other items' levels required before a level may be built.
    virtual std::vector<NeedOtherResource> GetNeedOtherResourceList() const = 0;
    /// 10. Replaces the requirement list by a copy of `list`. Storage assets do not
    ///     support it (logged as a programming error; nothing changes).
    virtual void SetNeedResourceList(const std::vector<NeedResource>& list) = 0;
    /// 11. The named extra parameters.
    virtual const std::vector<AdditionalParameters>& GetAdditionalParameters() const = 0;

    /// The "float" tag `tag` as a number, parsed once with the asset's number format; none
    /// when the asset lacks the tag or its text is not a number (logged once per asset
    /// and tag, naming both). What game code reads its numeric tags with.
    virtual std::optional<float> GetFloatTag(std::string_view tag) const = 0;

    /// The asset's file name (for messages).
    virtual const std::string& GetAssetName() const = 0;
};

}  // namespace ash
