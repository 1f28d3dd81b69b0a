/*
 * Ends the step at the first poll after a signal and uses that signal up.
 */
#include "tutorial/DelayForPersIdleTutorial.h"

namespace ash {

bool DelayForPersIdleTutorial::IsGoalReached(AbstractTutorialBlockPart* part) {
    if (!part || !isGoal) return false;
    isGoal = false;
    dataBlock.reset();
    return true;
}

}  // namespace ash
