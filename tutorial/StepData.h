#pragma once
/// One step of the tutorial: the module that runs it and the id of its data part in that
/// module's list. The part itself is found by id when first needed and then kept.

#include <memory>

#include "core/vocabulary/Rect.h"
#include "platform/scene/Ref.h"
#include "tutorial/AbstractTutorialBlock.h"

namespace ash {

class StepData {
public:
    /// The module that runs this step.
    Ref<AbstractTutorialBlock> tutorialBlock;
    /// The data part; empty until resolved from `id`.
    std::shared_ptr<AbstractTutorialBlockPart> block;
    /// Id of the data part inside the module's own list.
    int id = 0;
    /// Layout of the step in the authoring view.
    Rect rect;

    template <class F>
    static void Describe(F& f) {
        f.Field("tutorialBlock", &StepData::tutorialBlock);
        f.Field("id", &StepData::id);
        f.Field("rect", &StepData::rect);
    }
};

}  // namespace ash
