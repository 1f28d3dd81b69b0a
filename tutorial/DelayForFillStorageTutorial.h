#pragma once
/// A step that waits until the storages hold given amounts: each entry must be met by one
/// storage on its own, counting what it holds beyond its reservations.

#include <vector>

#include "core/vocabulary/CollectablesItemCount.h"
#include "craft/ItemImprovement.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class DelayForFillStorageDataTutorial : public TutorialBlockPartOf<DelayForFillStorageDataTutorial> {
public:
    /// Resource types and amounts (units) to be held, each by a single storage.
    std::vector<CollectablesItemCount> needResourcesList;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("needResourcesList", &DelayForFillStorageDataTutorial::needResourcesList);
    }
};

class DelayForFillStorageTutorial : public TutorialBlockOf<DelayForFillStorageDataTutorial> {
    ASH_COMPONENT(DelayForFillStorageTutorial)
public:
    /// The part of the current step.
    std::shared_ptr<DelayForFillStorageDataTutorial> data;
    /// A scene object removed when the goal is reached, if set.
    Ref<GameObject> tipGO;
    Ref<ItemImprovement> storage;
    bool isGoal = false;

    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
        f.Field("tipGO", &DelayForFillStorageTutorial::tipGO);
        f.Field("storage", &DelayForFillStorageTutorial::storage);
    }

    void OnStepStartProcedure(AbstractTutorialBlockPart* part) override;
    /// Every entry in order: false at the first one no single storage holds.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
    bool GoalRaised() const override { return isGoal; }
    void DumpState(nlohmann::json& out) const override;
};

}  // namespace ash
