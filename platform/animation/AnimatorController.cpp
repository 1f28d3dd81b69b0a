/*
 * Looks up an animator controller's states by name, picks its starting state and parses condition
 * mode names.
 */
#include "platform/animation/AnimatorController.h"

namespace ash {

// Matching is case-sensitive, and an unknown name leaves out unchanged.
bool ParseEnumName(std::string_view name, AnimatorConditionMode& out) {
    if (name == "If") {
        out = AnimatorConditionMode::If;
        return true;
    }
    if (name == "IfNot") {
        out = AnimatorConditionMode::IfNot;
        return true;
    }
    return false;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// A default name that matches no state falls back to the first one. The pointer points into
// states, which lets Animator turn it into an index by subtraction.
const AnimatorState* AnimatorController::DefaultState() const {
    if (states.empty()) return nullptr;
    if (!defaultState.empty())
        if (const AnimatorState* s = FindState(defaultState)) return s;
    return &states.front();
}

}  // namespace ash
