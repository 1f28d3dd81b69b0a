#pragma once
/// Touch input that scripts (and tests) drive. A touch fed in during frame N shows from
/// frame N + 1: its first frame has the phase Began, then Moved (when it moved) or
/// Stationary, and a last frame Ended (or Canceled). The primary pointer is the touch with
/// finger 0 (else the first touch): GetMouseButtonDown(0) is true in its Began frame,
/// GetMouseButton(0) while it is held and GetMouseButtonUp(0) in its Ended frame.
/// Screen points are pixels from the bottom-left corner.
///
/// A tap is a touch that ends within `tapMaxMove` pixels of where it began and within
/// `tapMaxTime` seconds; taps are listed in the frame their touch ends. A touch that
/// moved farther is a drag.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/math/Math.h"

namespace ash {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase p);
/// "began", "moved", "stationary", "ended", "canceled" (any case).
bool ParseTouchPhase(std::string_view name, TouchPhase& out);

struct Touch {
    int fingerId = 0;
    Vector2 position;       ///< pixels
    Vector2 deltaPosition;  ///< pixels moved since the last frame
    float deltaTime = 0;    ///< seconds since the last change
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

struct Tap {
    int fingerId = 0;
    Vector2 position;
};

class InputSystem : public EngineSystem {
public:
    const char* Name() const override { return "input"; }
    /// The touches advance at the start of each frame, so taps on the screen's widgets are
    /// handled at one fixed moment whoever reads the input first.
    void OnFrameBegin() override { EnsureFrame(); }
    void OnFrame(float dt) override;
    /// The touches of this frame and the pointer.
    void Dump(nlohmann::json& out) const override;

    // ---- feeding (scripts, tests) ----
    /// A touch event, shown from the next frame. Events of one finger are kept in order;
    /// a finger begins, moves and ends in different frames.
    void QueueTouch(int fingerId, TouchPhase phase, const Vector2& position);
    /// A tap at a screen point: the finger goes down next frame and up the frame after.
    void QueueTap(const Vector2& position, int fingerId = 0);
    /// Events not yet shown.
    size_t pendingCount() const { return queue_.size(); }

    // ---- reading (game code goes through Input) ----
    const std::vector<Touch>& touches();
    bool GetMouseButtonDown(int button);
    bool GetMouseButton(int button);
    bool GetMouseButtonUp(int button);
    /// The primary pointer's position (kept after it lifts); z = 0.
    Vector3 mousePosition();
    /// "Mouse X" / "Mouse Y": the primary pointer's movement this frame × 0.1; other names 0.
    float GetAxis(std::string_view name);
    /// Taps recognised this frame.
    const std::vector<Tap>& taps();
    /// Some touch has moved beyond the tap distance.
    bool dragging();

    /// Takes the taps that land on the screen's widgets (buttons, panels): answers true when
    /// the tap was on a widget, which then acts on it. Such taps are not listed in taps(),
    /// so the world under a panel never sees them. Unset: every tap goes to the world.
    std::function<bool(const Tap&)> screenTaps;

    float tapMaxMove = 20.0f;  ///< pixels
    /// The device is a desktop with a mouse rather than a handheld one (the default): a few
    /// behaviours read the pointer instead of touches there.
    bool desktop = false;
    float tapMaxTime = 0.5f;   ///< seconds

private:
    struct Pending {
        int finger;
        TouchPhase phase;
        Vector2 position;
        long long frame;  ///< frame it was fed in
    };
    struct Live {
        Touch touch;
        Vector2 start;
        double startTime = 0;
        double lastChange = 0;
        float travel = 0;
    };
    void EnsureFrame();
    void Advance(long long frame, double now);
    /// Shows the queued events that are due this frame (in feed order, one change per
    /// finger and frame); the rest stay queued.
    void ApplyQueued(long long frame, double now);
    const Live* Primary() const;

    std::deque<Pending> queue_;
    std::vector<Live> live_;
    std::vector<Touch> touches_;
    std::vector<Tap> taps_;
    long long frame_ = -1;
    Vector2 pointer_;
    Vector2 pointerDelta_;
    bool down_ = false, held_ = false, up_ = false;
};

/// The current engine's input, for game code.
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static float GetAxis(std::string_view name);
    static std::vector<Tap> taps();
    static bool dragging();
    /// Whether the device is a desktop (see InputSystem::desktop).
    static bool isDesktop();
};

}  // namespace ash
