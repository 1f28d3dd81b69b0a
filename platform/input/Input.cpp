/*
 * Turns queued touch events into per-frame touches, pointer state and taps. Events wait in queue_
 * until a later frame; the first reader or engine callback in a frame triggers EnsureFrame, which
 * advances once. Advance ages the live touches, applies the events that are due, then rebuilds
 * what readers see and offers taps to the screen's widgets. The static functions at the end
 * forward to the current engine's system and give empty results when there is no engine.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace ash {

const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

// Compares the lower-cased name with the names from TouchPhaseName, so both directions share one
// list. On failure `out` is left as it was.
bool ParseTouchPhase(std::string_view name, TouchPhase& out) {
    std::string low(name);
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                         TouchPhase::Canceled})
        if (low == TouchPhaseName(p)) {
            out = p;
            return true;
        }
    if (low == "cancelled") {
        out = TouchPhase::Canceled;
        return true;
    }
    return false;
}

void InputSystem::QueueTouch(int fingerId, TouchPhase phase, const Vector2& position) {
    if (phase == TouchPhase::Stationary) return;  // a held finger is stationary by itself
    const long long now = engine() ? engine()->frameCount() : 0;
    queue_.push_back({fingerId, phase, position, now});
}

void InputSystem::QueueTap(const Vector2& position, int fingerId) {
    // Both events carry the same frame number; ApplyQueued separates them. Fed in frame 5, the
    // finger is down in frame 6 and lifts in frame 7.
    QueueTouch(fingerId, TouchPhase::Began, position);
    QueueTouch(fingerId, TouchPhase::Ended, position);
}

void InputSystem::OnFrame(float) { EnsureFrame(); }

void InputSystem::EnsureFrame() {
    Engine* e = engine();
    const long long f = e ? e->frameCount() : 0;
    if (f == frame_) return;
    // Set before Advance runs, because a screenTaps handler may read the input and come back here;
    // it must then return at once instead of advancing again.
    frame_ = f;
    Advance(f, e ? e->time() : 0.0);
}

void InputSystem::Advance(long long frame, double now) {
    // last frame's lifted fingers are gone; the rest hold still unless told otherwise
    std::erase_if(live_, [](const Live& l) {
        return l.touch.phase == TouchPhase::Ended || l.touch.phase == TouchPhase::Canceled;
    });
    for (Live& l : live_) {
        l.touch.phase = TouchPhase::Stationary;
        // Cleared here because ApplyQueued adds each movement of the frame on top of it.
        l.touch.deltaPosition = {};
    }
    taps_.clear();

    // most frames have nothing queued: the walk over the queue would change nothing
    if (!queue_.empty()) ApplyQueued(frame, now);

    touches_.clear();
    for (const Live& l : live_) touches_.push_back(l.touch);

    // Chosen after the queue is applied, so the flags describe this frame. A finger that has just
    // landed is both down and held; one that is lifting is up and no longer held.
    const Live* prim = Primary();
    down_ = prim && prim->touch.phase == TouchPhase::Began;
    up_ = prim && (prim->touch.phase == TouchPhase::Ended || prim->touch.phase == TouchPhase::Canceled);
    held_ = prim && !up_;
    pointerDelta_ = prim ? prim->touch.deltaPosition : Vector2();
    // Left alone when no finger is down, which keeps the last position readable.
    if (prim) pointer_ = prim->touch.position;
    if (screenTaps && !taps_.empty()) {
        // a widget's handler may read the input again: it sees this frame's touches and the
        // taps left for the world so far
        std::vector<Tap> recognised;
        recognised.swap(taps_);
        for (const Tap& t : recognised)
            if (!screenTaps(t)) taps_.push_back(t);
    }
}

// Walks the queue once in feed order and either applies an event or moves it to `later`. Began,
// Moved and Ended fed together in frame 5 show in frames 6, 7 and 8, since each change holds back
// the finger's next kind of change.
void InputSystem::ApplyQueued(long long frame, double now) {
    auto find = [this](int finger) -> Live* {
        for (Live& l : live_)
            if (l.touch.fingerId == finger) return &l;
        return nullptr;
    };
    std::set<int> blocked;  // fingers whose next event waits for a later frame
    std::deque<Pending> later;
    for (const Pending& p : queue_) {
        // Once one event of a finger waits, its later ones must wait as well or they would
        // overtake it. Other fingers carry on.
        if (p.frame >= frame || blocked.count(p.finger)) {
            blocked.insert(p.finger);
            later.push_back(p);
            continue;
        }
        Live* l = find(p.finger);
        // Advance has already turned older touches Stationary, so Began here means the finger
        // landed during this same pass.
        const bool fresh = l && l->touch.phase == TouchPhase::Began;
        switch (p.phase) {
            case TouchPhase::Began:
                if (l) {
                    if (fresh) {  // began twice in one frame: the second waits
                        blocked.insert(p.finger);
                        later.push_back(p);
                        break;
                    }
                    // a finger that is already down just moves there
                    l->touch.deltaPosition = l->touch.deltaPosition + (p.position - l->touch.position);
                    // The farthest distance from the start so far, not the length of the path: a
                    // finger that goes 30 pixels out and comes back keeps travel 30 and is no tap
                    // under the default limit of 20.
                    l->travel = std::max(l->travel, (p.position - l->start).magnitude());
                    l->touch.position = p.position;
                    l->touch.phase = TouchPhase::Moved;
                    l->touch.deltaTime = static_cast<float>(now - l->lastChange);
                    l->lastChange = now;
                    break;
                }
                {
                    Live n;
                    n.touch.fingerId = p.finger;
                    n.touch.position = p.position;
                    n.touch.phase = TouchPhase::Began;
                    // Start point and time are what the tap test measures against when the finger
                    // lifts.
                    n.start = p.position;
                    n.startTime = now;
                    n.lastChange = now;
                    live_.push_back(n);
                }
                break;
            case TouchPhase::Moved:
                if (!l) break;  // nothing down: dropped
                if (fresh) {
                    blocked.insert(p.finger);
                    later.push_back(p);
                    break;
                }
                // Several moves in one frame add up: from x 10 to 14 to 20 gives a delta of 10.
                l->touch.deltaPosition = l->touch.deltaPosition + (p.position - l->touch.position);
                l->touch.position = p.position;
                l->touch.phase = TouchPhase::Moved;
                l->travel = std::max(l->travel, (p.position - l->start).magnitude());
                l->touch.deltaTime = static_cast<float>(now - l->lastChange);
                l->lastChange = now;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!l) break;
                if (fresh || l->touch.phase == TouchPhase::Moved) {
                    // a touch shows each of its changes for a frame before it lifts
                    blocked.insert(p.finger);
                    later.push_back(p);
                    break;
                }
                l->touch.deltaPosition = l->touch.deltaPosition + (p.position - l->touch.position);
                // The lift can bring a last movement of its own, so travel is updated before the
                // tap test reads it.
                l->travel = std::max(l->travel, (p.position - l->start).magnitude());
                l->touch.position = p.position;
                l->touch.phase = p.phase;
                l->touch.deltaTime = static_cast<float>(now - l->lastChange);
                l->lastChange = now;
                // A cancelled touch makes no tap. Both limits are inclusive, and the tiny
                // allowance keeps rounding in the time difference from rejecting a touch of
                // exactly tapMaxTime. The time runs between the frames in which the touch was
                // shown, not those in which it was fed.
                if (p.phase == TouchPhase::Ended && l->travel <= tapMaxMove && now - l->startTime <= tapMaxTime + 1e-9)
                    taps_.push_back({p.finger, p.position});
                break;
            case TouchPhase::Stationary: break;
        }
    }
    // Replaced only after the loop, which is still reading the old queue; `later` has kept the
    // feed order.
    queue_ = std::move(later);
}

const InputSystem::Live* InputSystem::Primary() const {
    for (const Live& l : live_)
        if (l.touch.fingerId == 0) return &l;
    // New touches are appended and removal keeps their order, so the front is the one that has
    // been down longest.
    return live_.empty() ? nullptr : &live_.front();
}

const std::vector<Touch>& InputSystem::touches() {
    EnsureFrame();
    return touches_;
}

bool InputSystem::GetMouseButtonDown(int button) {
    EnsureFrame();
    // Only button 0 is driven by touches; other buttons read as not pressed.
    return button == 0 && down_;
}

bool InputSystem::GetMouseButton(int button) {
    EnsureFrame();
    return button == 0 && held_;
}

bool InputSystem::GetMouseButtonUp(int button) {
    EnsureFrame();
    return button == 0 && up_;
}

Vector3 InputSystem::mousePosition() {
    EnsureFrame();
    return {pointer_.x, pointer_.y, 0};
}

float InputSystem::GetAxis(std::string_view name) {
    EnsureFrame();
    // A movement of 30 pixels reads as 3.
    if (name == "Mouse X") return pointerDelta_.x * 0.1f;
    if (name == "Mouse Y") return pointerDelta_.y * 0.1f;
    return 0.0f;
}

const std::vector<Tap>& InputSystem::taps() {
    EnsureFrame();
    return taps_;
}

bool InputSystem::dragging() {
    EnsureFrame();
    // Travel does not shrink, so a drag still counts while the finger rests and in the frame it
    // lifts.
    for (const Live& l : live_)
        if (l.travel > tapMaxMove) return true;
    return false;
}

// Does not advance the frame, so it reports the touches as of the last advance, along with the
// number of events still waiting.
void InputSystem::Dump(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Touch& t : touches_)
        list.push_back({{"finger", t.fingerId},
                        {"phase", TouchPhaseName(t.phase)},
                        {"position", {t.position.x, t.position.y}}});
    out["touches"] = std::move(list);
    out["pointer"] = {pointer_.x, pointer_.y};
    out["pending"] = queue_.size();
    if (desktop) out["desktop"] = true;
}

// ---- static access ----

namespace {
InputSystem* Sys() {
    Engine* e = Engine::Current();
    return e ? &e->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

int Input::touchCount() {
    InputSystem* s = Sys();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    InputSystem* s = Sys();
    // A missing touch comes back as a default one whose phase is Began, so the phase alone does
    // not show that the index was out of range.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<size_t>(index)];
}
// Returns a copy, which stays unchanged when the system rebuilds its list next frame.
std::vector<Touch> Input::touches() {
    InputSystem* s = Sys();
    return s ? s->touches() : std::vector<Touch>{};
}
bool Input::GetMouseButtonDown(int b) {
    InputSystem* s = Sys();
    return s && s->GetMouseButtonDown(b);
}
bool Input::GetMouseButton(int b) {
    InputSystem* s = Sys();
    return s && s->GetMouseButton(b);
}
bool Input::GetMouseButtonUp(int b) {
    InputSystem* s = Sys();
    return s && s->GetMouseButtonUp(b);
}
Vector3 Input::mousePosition() {
    InputSystem* s = Sys();
    return s ? s->mousePosition() : Vector3();
}
float Input::GetAxis(std::string_view name) {
    InputSystem* s = Sys();
    return s ? s->GetAxis(name) : 0.0f;
}
std::vector<Tap> Input::taps() {
    InputSystem* s = Sys();
    return s ? s->taps() : std::vector<Tap>{};
}
bool Input::dragging() {
    InputSystem* s = Sys();
    return s && s->dragging();
}
bool Input::isDesktop() {
    InputSystem* s = Sys();
    return s && s->desktop;
}

}  // namespace ash
