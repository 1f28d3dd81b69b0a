#pragma once
/// The storage of train parts: its props (one list, no sets per level) are matched to the
/// types by name. A level completion is that of an ordinary craft item.

#include <vector>

#include "craft/AbstractStorage.h"

namespace ash {

class TrainResourceStorage : public AbstractStorage {
    ASH_COMPONENT(TrainResourceStorage)
public:
    /// The props of the train parts.
    std::vector<Ref<GameObject>> resourcesList;

    template <class F>
    static void Describe(F& f) {
        AbstractStorage::Describe(f);
        f.Field("resourcesList", &TrainResourceStorage::resourcesList);
    }

    void Start() override;
    void OnDestroy() override;

    bool CanIImproveLevel(Object* obj) override { return level < 0; }
    void ImproveLevelWithResource(ResourceType resourceType) override {}
    void OnReceiveResourceProcedure(ResourceType resourceType, float count) override;
    /// Among the props named after the type, the first ⌊stock⌋ are shown.
    void UpdateVisualStorageResourceCount(ResourceType type) override;

private:
    /// OnResourceCountChanged subscriber: redraws the type.
    void RedrawOnCountChanged(ResourceType type, float count) { UpdateVisualStorageResourceCount(type); }
};

}  // namespace ash
