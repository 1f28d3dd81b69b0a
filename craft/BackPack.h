#pragma once
/// The survivors' backpack: a craft item without behaviour of its own. Its level is read
/// by Main::GetBackpackCapacity, which multiplies every survivor's per-type capacity by
/// level + 1.

#include <memory>

#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"

namespace ash {

class BackPack : public ItemImprovement {
    ASH_COMPONENT(BackPack)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &BackPack::SOData);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    /// Not supported for the backpack: logs and answers false.
    bool CanIImproveLevel(Object* obj) override;
    void ImproveLevelWithResource(ResourceType resourceType) override {}
};

}  // namespace ash
