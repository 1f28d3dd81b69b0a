/*
 * Raises the goal when the tapped object is the current part's target.
 */
#include "tutorial/DelayForSceneObjClickTutorial.h"

namespace ash {

void DelayForSceneObjClickTutorial::SetGoal(Transform* object) {
    // A null object is refused because it would equal an unset target.
    if (!IsCurrentBlock() || !dataBlock || !object) return;
    if (dataBlock->target.get() == object) isGoal = true;
}

}  // namespace ash
