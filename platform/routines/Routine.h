#pragma once
/// Cooperative routines: C++20 coroutines owned by a behaviour.
///
///   Routine MyBehaviour::Blink(float seconds) {       // a member function, never a
///       co_await WaitForSeconds{seconds};            // capturing lambda: a lambda's
///       co_await WaitUntil{[this] { return ready; }}; // captures die with the closure
///       co_await NextFrame{};
///       co_await WaitForFixedUpdate{};
///       co_await Other(2.0f);                        // runs a nested routine to its end
///   }
///   StartCoroutine(Blink(0.5f));
///
/// GCC 12 destroys a temporary awaiter's captures twice when the co_await expression
/// holds a lambda that captures something with a destructor (a shared_ptr, a string):
/// capture plain pointers or values without one, or name the awaiter first
/// (`WaitUntil w{...}; co_await w;`).
///
/// A routine stops (its frame is destroyed) when its behaviour is destroyed or its object
/// deactivated. Waits are resumed in the frame phase after Update (fixed-step waits after
/// the behaviours' physics steps), in the order the routines were started; a wait never
/// ends in the frame it began.

#include <coroutine>
#include <functional>
#include <utility>

namespace ash {

enum class WaitKind { None, Seconds, Until, NextFrame, FixedStep, Child };

/// What the innermost running routine of a chain waits for.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                ///< Seconds: the simulated time to reach
    std::function<bool()> predicate; ///< Until
    long long frame = 0;             ///< the frame (or physics step) the wait began in
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitState* wait = nullptr;       ///< shared by the whole chain; set when started
        Handle* current = nullptr;       ///< the chain's innermost running routine
        std::coroutine_handle<> parent;  ///< who awaits this routine, if nested
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                p.done = true;
                if (p.parent) {
                    *p.current = Handle::from_address(p.parent.address());
                    p.wait->kind = WaitKind::None;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // awaiting a routine runs it as a child until it completes
    bool await_ready() const noexcept { return !h_ || h_.promise().done; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& pp = parent.promise();
        auto& cp = h_.promise();
        cp.wait = pp.wait;
        cp.current = pp.current;
        cp.parent = parent;
        *pp.current = h_;
        pp.wait->kind = WaitKind::Child;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

/// Engine time source for the awaitables (set by the engine).
struct RoutineClock {
    static double Now();
    static long long Frame();
    static long long FixedStep();
};

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* w = h.promise().wait;
        w->kind = WaitKind::Seconds;
        w->until = RoutineClock::Now() + seconds;
        w->frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto* w = h.promise().wait;
        w->kind = WaitKind::Until;
        w->predicate = std::move(predicate);
        w->frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto* w = h.promise().wait;
        w->kind = WaitKind::Until;
        w->predicate = [p = std::move(predicate)] { return !p(); };
        w->frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* w = h.promise().wait;
        w->kind = WaitKind::NextFrame;
        w->frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* w = h.promise().wait;
        w->kind = WaitKind::FixedStep;
        w->frame = RoutineClock::FixedStep();
    }
    void await_resume() const noexcept {}
};

}  // namespace ash
