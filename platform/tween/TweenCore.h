#pragma once
/// Private to the tween seam: the state behind a Tween handle.

#include <functional>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace ash::detail {

struct TweenCore {
    enum class State { Playing, Paused, Completed, Killed };

    uint64_t id = 0;
    std::string kind;  ///< "Move", "LocalRotate", "Float" … for the dump
    Ref<Object> target;
    bool hasTarget = false;  ///< the tween dies when `target` reads none

    float duration = 0;
    float delay = 0;
    int loops = 1;  ///< -1 = forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;

    double elapsed = 0;  ///< seconds since it was made, the delay included
    bool started = false;
    int completedLoops = 0;
    State state = State::Playing;

    /// Takes the start value (and, when relative, the end value) from the target.
    std::function<void(bool relative)> capture;
    /// Sets the value for eased progress `e` (0 = start, 1 = end; may overshoot).
    std::function<void(float e)> apply;

    std::function<void()> onComplete, onStepComplete, onUpdate;

    bool alive() const { return state == State::Playing || state == State::Paused; }
    /// The target (when it has one) is gone.
    bool orphaned() const { return hasTarget && !target; }
};

}  // namespace ash::detail
