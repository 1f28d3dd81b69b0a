/*
 * Answers the level check with a logged refusal, whatever object is passed.
 */
#include "craft/BackPack.h"

#include "platform/log/DebugLog.h"

namespace ash {

bool BackPack::CanIImproveLevel(Object* obj) {
    Debug::LogError("BackPack: CanIImproveLevel is not implemented");
    return false;
}

}  // namespace ash
