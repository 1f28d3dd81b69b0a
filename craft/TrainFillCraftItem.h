#pragma once
/// A filling of the escape train (its fuel or its food): the level counts only when the
/// delivered amount of the first requirement is exactly what it asks for. The delivered
/// resources stay in the item.

#include <memory>

#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"

namespace ash {

class TrainFillCraftItem : public ItemImprovement {
    ASH_COMPONENT(TrainFillCraftItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &TrainFillCraftItem::SOData);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    void ImproveLevelWithResource(ResourceType resourceType) override {}
    /// Keeps what was delivered; the level falls back to 0 unless the delivered amount of
    /// the first requirement's type equals its count exactly. Without a requirement
    /// (logged) the level stands.
    void OnAssemblingCompleteProcedure() override;
};

}  // namespace ash
