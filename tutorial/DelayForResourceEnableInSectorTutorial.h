#pragma once
/// A step that waits until a map sector offers a resource: some producer on an active
/// object under the sector's folder can yield it now.

#include "core/vocabulary/Enums.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class DelayForResourceEnableInSectorDataTutorial
    : public TutorialBlockPartOf<DelayForResourceEnableInSectorDataTutorial> {
public:
    /// The sector's folder (included in the search).
    Ref<Transform> sectorFolder;
    ResourceType resourceType = ResourceType::none;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("sectorFolder", &DelayForResourceEnableInSectorDataTutorial::sectorFolder);
        f.Field("resourceType", &DelayForResourceEnableInSectorDataTutorial::resourceType);
    }
};

class DelayForResourceEnableInSectorTutorial : public TutorialGoalBlockOf<DelayForResourceEnableInSectorDataTutorial> {
    ASH_COMPONENT(DelayForResourceEnableInSectorTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    /// Asked afresh each frame: any producer under the folder answers CanProduce.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

}  // namespace ash
