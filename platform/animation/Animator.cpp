/*
 * Runs the state machine of one animated object and sends the events its clips pass over to that
 * object. Each LateUpdate makes sure a valid state is current, lets TryTransition take at most one
 * transition, then has Advance move the clip time and FireBetween send the events in the span
 * played. Enter is the common way into a state and bumps generation_, while parameter changes bump
 * parameters_. TryTransition uses both counters to skip searches that would fail again, and
 * FireBetween uses generation_ to notice that an event handler changed the state under it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"

namespace ash {

namespace {
const char* KindName(Animator::Record::Kind k) {
    switch (k) {
        case Animator::Record::Kind::State: return "state";
        case Animator::Record::Kind::Event: return "event";
        case Animator::Record::Kind::Trigger: return "trigger";
        case Animator::Record::Kind::Bool: return "bool";
        case Animator::Record::Kind::Speed: return "speed";
    }
    return "?";
}
// Bounds the work of one frame when a looping clip is tiny next to the time step, including the
// case where subtracting its length no longer changes the float.
constexpr int kMaxRoundsPerFrame = 10000;
}  // namespace

// The controller pointer is shared, not cloned, so both animators read the same states and
// transitions; members not listed here take their in-class defaults.
Animator::Animator(const Animator& o)
    : Behaviour(o), controller(o.controller), speed(o.speed), historyLimit(o.historyLimit) {}

// With a limit of 3, records a, b, c fill the vector in order; d then overwrites a and
// historyStart_ becomes 1, so reading from there gives b, c, d.
void Animator::Note(Record::Kind kind, std::string_view name, float value) {
    // A negative limit counts as 0, which empties the history and keeps nothing.
    const size_t limit = historyLimit > 0 ? static_cast<size_t>(historyLimit) : 0;
    if (history_.size() > limit || (historyStart_ != 0 && history_.size() != limit)) {
        // the limit changed: back to plain order, the oldest dropped
        std::rotate(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(historyStart_), history_.end());
        historyStart_ = 0;
        if (history_.size() > limit)
            history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(history_.size() - limit));
    }
    if (limit == 0) return;
    if (history_.size() < limit) {
        history_.push_back(Record{engine().time(), kind, std::string(name), value});
        return;
    }
    // full: the newest takes the oldest's place (and its string's storage)
    Record& r = history_[historyStart_];
    // Fields are assigned one by one so that the string can reuse its buffer once the ring is
    // full.
    r.time = engine().time();
    r.kind = kind;
    r.name.assign(name);
    r.value = value;
    historyStart_ = (historyStart_ + 1) % limit;
}

std::vector<Animator::Record> Animator::history() const {
    std::vector<Record> out;
    out.reserve(history_.size());
    for (size_t i = 0; i < history_.size(); ++i) out.push_back(HistoryAt(i));
    return out;
}

int Animator::BoolIndex(std::string_view name) const {
    for (size_t i = 0; i < bools_.size(); ++i)
        if (bools_[i].first.size() == name.size() && std::string_view(bools_[i].first) == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = BoolIndex(name); i >= 0) {
        bool& held = bools_[static_cast<size_t>(i)].second;
        // Writing the same value again leaves parameters_ alone, so a bool set every frame doesn't
        // force a new transition search.
        if (held == value) return;
        held = value;
    } else {
        // Inserting at the lower bound keeps bools_ sorted by name.
        const auto at = std::lower_bound(bools_.begin(), bools_.end(), name,
                                         [](const auto& b, std::string_view n) { return std::string_view(b.first) < n; });
        bools_.emplace(at, std::string(name), value);
        // a bool never set reads false: setting it false changes nothing worth noting
        if (!value) return;
    }
    ++parameters_;
    Note(Record::Kind::Bool, name, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    const int i = BoolIndex(name);
    return i >= 0 && bools_[static_cast<size_t>(i)].second;
}

// Setting a trigger that is already set adds nothing to the set but still counts, is recorded and
// makes the next search run.
void Animator::SetTrigger(std::string_view name) {
    triggers_.emplace(std::string(name));
    ++parameters_;
    ++triggerCounts_[std::string(name)];
    Note(Record::Kind::Trigger, name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) {
        triggers_.erase(it);
        ++parameters_;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

void Animator::SetSpeed(float value) {
    // An unchanged speed leaves no record.
    if (value == speed) return;
    speed = value;
    Note(Record::Kind::Speed, "speed", value);
}

// Returns the first match when names repeat, and -1 without a controller or a match.
int Animator::StateIndex(std::string_view name) const {
    if (!controller) return -1;
    for (size_t i = 0; i < controller->states.size(); ++i)
        if (controller->states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::Play(std::string_view stateName) {
    const int i = StateIndex(stateName);
    if (i < 0) return false;
    // Playing the state that is already current restarts it from time 0 and counts as another
    // entry.
    Enter(i);
    return true;
}

std::string Animator::currentStateName() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return "";
    return controller->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return 0.0f;
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    // A state without length counts as finished, so exit times up to 1 are met at once.
    if (s.length <= 0.0f) return 1.0f;
    return static_cast<float>(rounds_) + stateTime_ / s.length;
}

int Animator::EventCount(std::string_view functionName) const {
    auto it = eventCounts_.find(functionName);
    return it == eventCounts_.end() ? 0 : it->second;
}
int Animator::StateEnterCount(std::string_view stateName) const {
    auto it = stateCounts_.find(stateName);
    return it == stateCounts_.end() ? 0 : it->second;
}
int Animator::TriggerCount(std::string_view name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Awake() {
    // A state entered before Awake, for instance through Play, is kept rather than replaced by the
    // default.
    if (controller && state_ < 0)
        if (const AnimatorState* s = controller->DefaultState())
            Enter(static_cast<int>(s - controller->states.data()));
}

// The index must be valid for the current controller, as it isn't checked here. The generation
// goes up even when a state re-enters itself, which is how FireBetween tells a restart from no
// change.
void Animator::Enter(int stateIndex) {
    state_ = stateIndex;
    stateTime_ = 0.0f;
    rounds_ = 0;
    freshState_ = true;
    poseFired_ = false;
    ++generation_;
    const std::string& name = controller->states[static_cast<size_t>(stateIndex)].name;
    ++stateCounts_[name];
    Note(Record::Kind::State, name);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // a transition with neither conditions nor exit time would be taken every frame
    if (t.conditions.empty() && t.exitTime <= 0.0f) return false;
    for (const auto& c : t.conditions) {
        // An If condition is met by a bool that is true or a trigger that is set under the same
        // name.
        const bool on = GetBool(c.parameter) || IsTriggerSet(c.parameter);
        if (c.mode == AnimatorConditionMode::If && !on) return false;
        if (c.mode == AnimatorConditionMode::IfNot && GetBool(c.parameter)) return false;
    }
    return true;
}

Animator::TransitionKey Animator::CurrentTransitionKey() const {
    return {generation_, parameters_, controller.get(), controller->transitions.data(), controller->transitions.size(),
            controller->states.size()};
}

// An empty source and the literal "Any" mean the same, so a state actually named "Any" can't be
// the source of a transition of its own.
bool Animator::FromAny(const AnimatorTransition& t) { return t.from.empty() || t.from == "Any"; }

// The returned list is rebuilt in place when the state or controller lists change, so a caller
// must not keep the reference across a state change; TryTransition returns right after Enter.
const std::vector<size_t>& Animator::TransitionsInReach() {
    const AnimatorController* c = controller.get();
    Reach& r = reach_;
    if (r.controller.get() == c && r.transitions == c->transitions.data() && r.transitionCount == c->transitions.size() &&
        r.states == c->states.data() && r.stateCount == c->states.size() && r.state == state_)
        return r.order;
    r.controller = controller;
    r.transitions = c->transitions.data();
    r.transitionCount = c->transitions.size();
    r.states = c->states.data();
    r.stateCount = c->states.size();
    r.state = state_;
    r.order.clear();
    const bool valid = state_ >= 0 && state_ < static_cast<int>(c->states.size());
    // Without a valid state the name is empty, and since empty sources already count as any state,
    // the second loop then adds nothing.
    const std::string_view current =
        valid ? std::string_view(c->states[static_cast<size_t>(state_)].name) : std::string_view();
    // those from any state first, then those from this one, each in list order
    for (size_t i = 0; i < c->transitions.size(); ++i)
        if (FromAny(c->transitions[i])) r.order.push_back(i);
    for (size_t i = 0; i < c->transitions.size(); ++i)
        if (!FromAny(c->transitions[i]) && c->transitions[i].from == current) r.order.push_back(i);
    return r.order;
}

// Takes the first transition in reach that passes every check, so list order decides between
// several that are open. The time compared is the one reached last frame, because Advance runs
// afterwards.
bool Animator::TryTransition() {
    // most frames nothing the conditions read has changed: the answer is the last one
    // (an exit-time transition whose conditions hold opens once the clip reaches its time)
    if (quiet_ && quietKey_ == CurrentTransitionKey() && normalizedTime() < quietUntil_) return false;
    // the earliest exit time of a transition in reach that waits only for the clip time
    float opensAt = std::numeric_limits<float>::infinity();
    for (const size_t i : TransitionsInReach()) {
        const AnimatorTransition& t = controller->transitions[i];
        // conditions first: they fail far more often than the target is missing
        if (!ConditionsHold(t)) continue;
        if (t.exitTime > 0.0f && normalizedTime() < t.exitTime) {
            // If two transitions wait for 0.9 and 1.5, the smaller is kept, and the search stays
            // quiet until normalized time reaches 0.9.
            opensAt = std::min(opensAt, t.exitTime);
            continue;
        }
        const int target = StateIndex(t.to);
        // A missing target or a barred self-transition passes the turn to the next candidate,
        // before any trigger is consumed.
        if (target < 0) continue;
        if (FromAny(t) && !t.canTransitionToSelf && target == state_) continue;
        // Only the taken transition consumes its triggers; ResetTrigger does nothing for names
        // that are bools.
        for (const auto& c : t.conditions)
            if (c.mode == AnimatorConditionMode::If) ResetTrigger(c.parameter);
        quiet_ = false;
        Enter(target);
        return true;
    }
    quiet_ = true;
    quietKey_ = CurrentTransitionKey();
    // Stays infinite when no transition waits for clip time alone, so only a changed key starts a
    // new search.
    quietUntil_ = opensAt;
    return false;
}

// Events are sorted by time through an index list, leaving the controller's data untouched; the
// stable sort keeps list order for equal times.
bool Animator::FireBetween(float lo, float hi, bool includeLo) {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    if (s.events.empty()) return true;
    std::vector<size_t> order(s.events.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&s](size_t a, size_t b) { return s.events[a].time < s.events[b].time; });
    const unsigned long long gen = generation_;
    const std::shared_ptr<AnimatorController> keep = controller;  // an event may swap the controller
    for (size_t i : order) {
        const AnimationEvent& e = keep->states[static_cast<size_t>(state_)].events[i];
        const bool after = includeLo ? e.time >= lo : e.time > lo;
        if (!after || e.time > hi) continue;
        const std::string fn = e.functionName;
        // Counted before sending, so calls without a receiver are included.
        ++eventCounts_[fn];
        Note(Record::Kind::Event, fn);
        if (!gameObject()->SendMessage(fn)) {
            ++unanswered_;
            Debug::LogWarning("Animation event '" + fn + "' on " + gameObject()->name() + " has no receiver");
        }
        // A handler may play another state, swap the controller or switch the object off; the
        // remaining events of the old clip are then dropped and the caller must not go on with its
        // old span.
        if (generation_ != gen || controller != keep || !gameObject()->activeInHierarchy() || !enabled()) return false;
    }
    return true;
}

void Animator::Advance(float clipSeconds) {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    if (s.length <= 0.0f) {
        // A state without length fires all its events once per entry, in time order, even at speed
        // 0 since this comes before the clipSeconds check.
        if (!poseFired_) {
            poseFired_ = true;
            freshState_ = false;
            FireBetween(-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), true);
        }
        return;
    }
    // Returning before freshState_ is cleared keeps events at time 0 due while the animator is
    // paused.
    if (clipSeconds <= 0.0f) return;
    float lo = stateTime_;
    bool includeLo = freshState_;
    freshState_ = false;
    float hi = lo + clipSeconds;
    if (!s.loop) {
        hi = std::min(hi, s.length);
        // Once a non-looping clip rests at its end, hi equals lo and nothing fires again.
        if (hi <= lo && !includeLo) return;
        stateTime_ = hi;
        FireBetween(lo, hi, includeLo);
        return;
    }
    int rounds = 0;
    // With length 1, stateTime_ 0.8 and a step of 0.5, hi is 1.3: events in (0.8, 1] fire, rounds_
    // goes up, then events from 0 up to and including 0.3 fire and stateTime_ ends at 0.3.
    while (hi >= s.length && rounds++ < kMaxRoundsPerFrame) {
        const float length = s.length;
        // Time and rounds are written before firing, so a handler that enters a new state has its
        // fresh values left alone.
        stateTime_ = 0.0f;
        ++rounds_;
        if (!FireBetween(lo, length, includeLo)) return;
        hi -= length;
        lo = 0.0f;
        includeLo = true;
    }
    // At the cap the leftover time is dropped and the clip stands at the start of a round.
    if (rounds >= kMaxRoundsPerFrame) hi = 0.0f;
    stateTime_ = hi;
    FireBetween(lo, hi, includeLo);
}

void Animator::LateUpdate() {
    if (!controller || controller->states.empty()) return;
    // Covers a controller assigned after Awake or swapped for one with fewer states; DefaultState
    // can't be null here because states isn't empty.
    if (state_ < 0 || state_ >= static_cast<int>(controller->states.size()))
        Enter(static_cast<int>(controller->DefaultState() - controller->states.data()));
    TryTransition();
    // A state just entered by the transition already plays this frame's full time.
    Advance(engine().deltaTime() * speed);
}

void Animator::DumpState(nlohmann::json& out) const {
    out["controller"] = controller ? nlohmann::json(controller->name) : nlohmann::json();
    out["state"] = currentStateName();
    out["normalizedTime"] = normalizedTime();
    out["speed"] = speed;
    nlohmann::json b = nlohmann::json::object();
    for (const auto& [k, v] : bools_) b[k] = v;
    out["bools"] = b;
    nlohmann::json t = nlohmann::json::array();
    for (const auto& k : triggers_) t.push_back(k);
    out["triggers"] = t;
    nlohmann::json ev = nlohmann::json::object();
    for (const auto& [k, v] : eventCounts_) ev[k] = v;
    out["eventCounts"] = ev;
    nlohmann::json st = nlohmann::json::object();
    for (const auto& [k, v] : stateCounts_) st[k] = v;
    out["stateCounts"] = st;
    nlohmann::json recent = nlohmann::json::array();
    // Lists the last 20 records, oldest first: with 25 kept, it starts at index 5.
    const size_t from = history_.size() > 20 ? history_.size() - 20 : 0;
    for (size_t i = from; i < history_.size(); ++i) {
        const Record& r = HistoryAt(i);
        nlohmann::json j{{"time", r.time}, {"kind", KindName(r.kind)}, {"name", r.name}};
        if (r.kind == Record::Kind::Bool || r.kind == Record::Kind::Speed) j["value"] = r.value;
        recent.push_back(j);
    }
    out["recent"] = recent;
}

}  // namespace ash
