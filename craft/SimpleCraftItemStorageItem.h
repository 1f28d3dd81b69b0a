#pragma once
/// A craft item that is also kept as one unit in a storage once built (tools such as the
/// axe or the crowbar): the storage that keeps its craft type receives one unit at each
/// completed level unless it already holds one.

#include <memory>

#include "core/vocabulary/IStorage.h"
#include "craft/ItemImprovement.h"
#include "economy/RequiredResourcesSO.h"

namespace ash {

class SimpleCraftItemStorageItem : public ItemImprovement, public IStorageItem {
    ASH_COMPONENT(SimpleCraftItemStorageItem)
public:
    std::shared_ptr<RequiredResourcesSO> SOData;

    template <class F>
    static void Describe(F& f) {
        ItemImprovement::Describe(f);
        f.Field("SOData", &SimpleCraftItemStorageItem::SOData);
    }

    std::shared_ptr<IScriptableObjectData> GetSOData() override { return SOData; }
    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    /// No construction site for tools.
    void ImproveLevelWithResource(ResourceType resourceType) override {}
};

}  // namespace ash
