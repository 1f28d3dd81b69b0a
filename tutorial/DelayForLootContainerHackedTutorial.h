#pragma once
/// A step that waits until a lootable container (or a path block) has been opened.

#include "platform/outline/Outlinable.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class ILootContainer;

class DelayForLootContainerHackedDataTutorial : public TutorialBlockPartOf<DelayForLootContainerHackedDataTutorial> {
public:
    /// The outline on the container's object; the container is the ILootContainer there.
    Ref<Outlinable> lootContainer;

    template <class F>
    static void Describe(F& f) {
        AbstractTutorialBlockPart::Describe(f);
        f.Field("lootContainer", &DelayForLootContainerHackedDataTutorial::lootContainer);
    }
};

class DelayForLootContainerHackedTutorial : public TutorialGoalBlockOf<DelayForLootContainerHackedDataTutorial> {
    ASH_COMPONENT(DelayForLootContainerHackedTutorial)
public:
    template <class F>
    static void Describe(F& f) {
        TutorialBlockOf::Describe(f);
    }

    /// Whether the container has been opened; an object without a container never is.
    bool IsGoalReached(AbstractTutorialBlockPart* part) override;
};

/// The container on the outline's object, or none.
ILootContainer* ContainerOf(const Ref<Outlinable>& outline);

}  // namespace ash
