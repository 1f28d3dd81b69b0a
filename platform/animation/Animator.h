#pragma once
/// An animation controller on a scene object: bools, triggers and a speed drive a state
/// machine (AnimatorController) whose clips play in simulated time, scaled by `speed`.
/// A clip's events call operations by name on the behaviours of the object
/// (CallMethod), at their clip time divided by the speed. The animator advances once per
/// frame after the behaviours' Update (LateUpdate): first one transition may be taken,
/// then the current clip plays the frame's time.
///
/// Headless, it keeps what played: every state entered, event fired, trigger set and
/// bool changed (a bounded history) and counts per event and per state, for tests and
/// the run dump. Without a controller it only keeps its parameters and the record.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Behaviour.h"

namespace ash {

class Animator : public Behaviour {
    ASH_COMPONENT(Animator)
public:
    /// What the animator did, at which simulated time.
    struct Record {
        enum class Kind { State, Event, Trigger, Bool, Speed };
        double time = 0;
        Kind kind = Kind::State;
        std::string name;
        float value = 0;  ///< a bool's new value (0/1) or the new speed
    };

    Animator() = default;
    /// A copy carries the designer fields; parameters, state and record start afresh.
    Animator(const Animator& o);

    // ---- designer fields ----
    std::shared_ptr<AnimatorController> controller;
    /// Playback rate: 1 = clip time, 2 = twice as fast, 0 = paused.
    float speed = 1.0f;
    /// Records kept at most (the oldest go first); the counts are never dropped.
    int historyLimit = 256;

    template <class F>
    static void Describe(F& f) {
        f.Field("controller", &Animator::controller);
        f.Field("speed", &Animator::speed);
        f.Field("historyLimit", &Animator::historyLimit);
    }

    // ---- parameters ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Sets the trigger until a transition consumes it (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    /// Records speed changes; same as writing `speed`.
    void SetSpeed(float value);

    // ---- playing ----
    /// Enters `stateName` now (from its start). False when the controller has no such state.
    bool Play(std::string_view stateName);
    /// The current state's name ("" without a controller or states).
    std::string currentStateName() const;
    /// Seconds of clip time played in the current state (at speed 1 units).
    float stateTime() const { return stateTime_; }
    /// Clip time over clip length (looping clips count their rounds: 2.5 = half-way
    /// through the third round).
    float normalizedTime() const;

    // ---- what played ----
    /// The records kept, oldest first.
    std::vector<Record> history() const;
    /// Times an event's function was called.
    int EventCount(std::string_view functionName) const;
    /// Times a state was entered.
    int StateEnterCount(std::string_view stateName) const;
    /// Times a trigger was set.
    int TriggerCount(std::string_view name) const;
    /// Event calls that no behaviour answered.
    int unansweredEvents() const { return unanswered_; }

    void Awake() override;
    void LateUpdate() override;
    void DumpState(nlohmann::json& out) const override;

private:
    void Note(Record::Kind kind, std::string_view name, float value = 0);
    void Enter(int stateIndex);
    bool TryTransition();
    static bool FromAny(const AnimatorTransition& t);
    /// The transitions a search from the current state looks at, in its order: those from
    /// any state, then those from this state (places in the controller's list). Kept under
    /// the controller's lists (as the transition key reads them: a controller is designer
    /// data, not edited in place while animators play it) and the state.
    const std::vector<size_t>& TransitionsInReach();
    struct Reach {
        std::shared_ptr<const AnimatorController> controller;  ///< held: its address is not reused
        const AnimatorTransition* transitions = nullptr;
        const AnimatorState* states = nullptr;
        size_t transitionCount = 0, stateCount = 0;
        int state = -2;
        std::vector<size_t> order;
    };
    Reach reach_;
    /// The transition's conditions on the parameters (its exit time aside).
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Advance(float clipSeconds);
    /// Fires the events of the current state with lo < time <= hi (lo inclusive when asked).
    /// @return false when firing changed the state or destroyed the object
    bool FireBetween(float lo, float hi, bool includeLo);
    int StateIndex(std::string_view name) const;

    /// The bools set so far, kept sorted by name (the dump lists them in that order). An
    /// animator has a handful, set and read by name many times a frame: a scan that
    /// compares lengths first beats a tree search.
    std::vector<std::pair<std::string, bool>> bools_;
    /// The place of `name` in bools_, or -1.
    int BoolIndex(std::string_view name) const;
    std::set<std::string, std::less<>> triggers_;
    int state_ = -1;
    float stateTime_ = 0;     ///< clip time in the current round
    int rounds_ = 0;          ///< completed rounds of a looping clip
    bool freshState_ = false; ///< entered and not yet advanced: events at 0 are due
    bool poseFired_ = false;  ///< a zero-length state fired its events
    unsigned long long generation_ = 0;  ///< bumped at each state entry
    /// The records kept: in order until the limit is reached, then a ring whose oldest
    /// record is at historyStart_ (a full history overwrites instead of shifting).
    std::vector<Record> history_;
    size_t historyStart_ = 0;
    /// The i-th record kept, oldest first.
    const Record& HistoryAt(size_t i) const { return history_[(historyStart_ + i) % history_.size()]; }
    std::map<std::string, int, std::less<>> eventCounts_;
    std::map<std::string, int, std::less<>> stateCounts_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    int unanswered_ = 0;

    /// What the choice of a transition depends on besides the clip time: a search that
    /// found none under this key finds none again as long as the clip's normalized time
    /// stays below the earliest exit time that alone held a transition back.
    struct TransitionKey {
        unsigned long long generation = 0, parameters = 0;
        const AnimatorController* controller = nullptr;
        const AnimatorTransition* transitions = nullptr;
        size_t transitionCount = 0, stateCount = 0;
        bool operator==(const TransitionKey&) const = default;
    };
    TransitionKey CurrentTransitionKey() const;
    unsigned long long parameters_ = 0;  ///< bumped whenever a bool or a trigger changes
    bool quiet_ = false;                 ///< quietKey_ holds a search that found nothing
    /// ...which holds while the clip's normalized time stays below this.
    float quietUntil_ = 0;
    TransitionKey quietKey_;
};

}  // namespace ash
