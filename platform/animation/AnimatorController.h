#pragma once
/// The designer data of an animator: states with their clips (length, looping, events at
/// clip times) and the transitions between them, conditioned on the animator's bools and
/// triggers. Shared by every animator that names it.
///
///   {"kind": "AnimatorController", "name": "SurvivorController", "data": {
///     "defaultState": "Idle",
///     "states": [{"name": "Chop", "length": 1.0, "loop": false,
///                 "events": [{"time": 0.5, "functionName": "ShowWoodChopVFX"}]}],
///     "transitions": [{"from": "Any", "to": "Chop",
///                      "conditions": [{"parameter": "Chop", "mode": "If"}]}]}}

#include <string>
#include <string_view>
#include <vector>

namespace ash {

/// A call made at a fixed point of a clip: `functionName` goes to every behaviour of the
/// animator's object (CallMethod).
struct AnimationEvent {
    float time = 0.0f;  ///< seconds into the clip at speed 1
    std::string functionName;

    template <class F>
    static void Describe(F& f) {
        f.Field("time", &AnimationEvent::time);
        f.Field("functionName", &AnimationEvent::functionName);
    }
};

/// One state and the clip it plays.
struct AnimatorState {
    std::string name;
    float length = 1.0f;  ///< seconds of the clip at speed 1 (0 = a pose: events fire once on entry)
    bool loop = true;     ///< repeats; otherwise holds its last frame
    std::vector<AnimationEvent> events;

    template <class F>
    static void Describe(F& f) {
        f.Field("name", &AnimatorState::name);
        f.Field("length", &AnimatorState::length);
        f.Field("loop", &AnimatorState::loop);
        f.Field("events", &AnimatorState::events);
    }
};

enum class AnimatorConditionMode {
    If = 0,     ///< the bool is true, or the trigger is set (a transition taken consumes it)
    IfNot = 1,  ///< the bool is false
};
bool ParseEnumName(std::string_view name, AnimatorConditionMode& out);

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;

    template <class F>
    static void Describe(F& f) {
        f.Field("parameter", &AnimatorCondition::parameter);
        f.Field("mode", &AnimatorCondition::mode);
    }
};

/// A way from one state to another. Transitions from "Any" (or "") are tried first, then
/// those of the current state, each in list order; the first whose conditions all hold
/// (and, with an exit time, whose clip has played that far) is taken, one per frame.
struct AnimatorTransition {
    std::string from = "Any";
    std::string to;
    std::vector<AnimatorCondition> conditions;
    /// An "Any" transition may restart the state it leads to.
    bool canTransitionToSelf = true;
    /// > 0: only once the current clip has played this fraction of its length (1 = its end).
    float exitTime = 0.0f;

    template <class F>
    static void Describe(F& f) {
        f.Field("from", &AnimatorTransition::from);
        f.Field("to", &AnimatorTransition::to);
        f.Field("conditions", &AnimatorTransition::conditions);
        f.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
        f.Field("exitTime", &AnimatorTransition::exitTime);
    }
};

class AnimatorController {
public:
    static constexpr const char* kAssetKind = "AnimatorController";
    std::string name;

    std::string defaultState;  ///< "" = the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    template <class F>
    static void Describe(F& f) {
        f.Field("defaultState", &AnimatorController::defaultState);
        f.Field("states", &AnimatorController::states);
        f.Field("transitions", &AnimatorController::transitions);
    }

    /// The state called `stateName`, or nullptr.
    const AnimatorState* FindState(std::string_view stateName) const;
    /// The default state (or the first), nullptr when there are no states.
    const AnimatorState* DefaultState() const;
};

}  // namespace ash
