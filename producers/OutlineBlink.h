#pragma once
/// The blinking of the outlines of containers that wait for survivors: each fades its
/// alpha towards 0, turns once the alpha read at the start of a frame is below 0.1,
/// fades towards 1 and turns again above 0.9.

#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace ash {

class Outlinable;

/// One outline that blinks while its container waits for survivors.
class BlinkOutliner {
public:
    Ref<Outlinable> outlinable;
    int32_t dir = 0;  ///< 0 = fading out, 1 = fading in
};

/// One frame of blinking: each outline's colour moves towards alpha 0 (dir 0) or 1 (dir 1)
/// by linear interpolation with factor deltaTime × 4; entries whose outline is gone are
/// dropped. @param[in] deltaTime  seconds of this frame
void BlinkOutlines(std::vector<BlinkOutliner>& list, float deltaTime);

}  // namespace ash
