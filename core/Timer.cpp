/*
 * Runs countdowns on either the UTC clock or a count of physics steps. Every start ends in
 * StartTimer(duration), which derives the end instant, the span and the step counter from
 * startTime and duration. TimerUpdate then refreshes the mode's remaining time, and at zero it
 * marks the run done before invoking the callback. The text and fraction getters read span, so
 * they are as fresh as the last start or update.
 */
#include "core/Timer.h"

#include <cmath>

#include "platform/loop/Engine.h"

namespace ash {

namespace {
DateTime UtcNow() {
    Engine* e = Engine::Current();
    return e ? e->clock().UtcNow() : DateTime{};
}
float PhysicsStep() {
    Engine* e = Engine::Current();
    return e ? e->fixedDeltaTime() : 0.02f;
}
/// The length of the current step as the platform reports it (the physics step while in one).
float FrameTime() {
    Engine* e = Engine::Current();
    return e ? e->deltaTime() : 0.02f;
}
/// Decimal text, with a leading "0" when it is a single character.
std::string Pad2(int v) {
    std::string s = std::to_string(v);
    return s.size() == 1 ? "0" + s : s;
}
}  // namespace

Timer::Timer(TimerMode mode, bool loop_) : timerMode(mode), loop(loop_) {}

Timer::Timer(const Timer& o) { *this = o; }

Timer& Timer::operator=(const Timer& o) {
    // every field but the callback
    duration = o.duration;
    startTime = o.startTime;
    endTime = o.endTime;
    span = o.span;
    OnTimerReached = nullptr;
    isTimerActive = o.isTimerActive;
    isTimerDone = o.isTimerDone;
    timerMode = o.timerMode;
    timerCounter = o.timerCounter;
    loop = o.loop;
    count = o.count;
    return *this;
}

void Timer::StartTimer(float duration_) {
    duration = duration_;
    // Counted from startTime, not from now: a 20-second run that began 30 seconds ago gets a span
    // of -10 seconds and finishes on the next update in dateTime mode.
    endTime = startTime.AddSeconds(duration);
    endTime.kind = DateTimeKind::Utc;
    span = TimeSpan::Between(endTime, UtcNow());
    isTimerActive = true;
    // Truncated: 0.05 s at a 0.02 s step gives 2 steps. A duration below one step gives 0, and the
    // next update finishes the run.
    timerCounter = static_cast<int>(duration / PhysicsStep());
    isTimerDone = false;
}

void Timer::StartTimer(float duration_, int count_) {
    // Must come first, because the core start computes endTime from it.
    startTime = UtcNow();
    StartTimer(duration_);
    count = count_;
}

void Timer::StartTimer(float duration_, const DateTime& startTime_, int count_) {
    startTime = startTime_;
    StartTimer(duration_);
    count = count_;
}

void Timer::StopTimer() {
    isTimerActive = false;
    OnTimerReached = nullptr;
    timerCounter = 0;
}

// In dateTime mode endTime stays put, so a pause does not extend the run: 10 seconds paused after
// 4 for 5 more leaves 1.
void Timer::PauseTimer() { isTimerActive = false; }

void Timer::ResumeTimer() {
    // After StopTimer the callback is gone, so this does nothing until a new one is set.
    if (OnTimerReached) isTimerActive = true;
}

void Timer::CancelTimer() {
    isTimerActive = false;
    isTimerDone = false;
}

void Timer::RestartTimer(int count_) {
    // -1 marks a timer that was never started.
    if (duration != -1.0f) StartTimer(duration, count_);
}

void Timer::TimerUpdate() {
    if (!isTimerActive) return;
    if (timerMode == TimerMode::counterFixedUpdate) {
        TimerFixedUpdate();
        // The exact comparison works because GetRemainSeconds returns a literal 0 for anything at
        // or below zero.
        if (GetRemainSeconds() != 0.0f) return;
        // the callback may restart or stop this timer; a looping timer restarts at speed 1
        std::function<void()> callback = OnTimerReached;
        isTimerActive = false;
        isTimerDone = true;
        if (callback) callback();
        if (loop && duration != -1.0f) StartTimer(duration, 1);
        return;
    }
    span = TimeSpan::Between(endTime, UtcNow());
    if (GetRemainSeconds() != 0.0f) return;
    isTimerActive = false;
    isTimerDone = true;
    // Called through a copy, since StopTimer inside the callback would otherwise destroy the
    // function while it runs.
    std::function<void()> callback = OnTimerReached;
    if (callback) callback();
}

void Timer::TimerFixedUpdate() {
    if (timerCounter <= 0) return;
    timerCounter -= count;
    // With count 3, 50 steps run down to 2 after 16 updates, and the 17th would give -1.
    if (timerCounter < 0) timerCounter = 0;
    const float ms = FrameTime() * static_cast<float>(timerCounter) * 1000.0f;
    span = TimeSpan::FromMilliseconds(static_cast<int64_t>(static_cast<int>(ms)));
}

float Timer::GetRemainSeconds() const {
    // Rounded up, so 0.3 s left still reads as 1 and the run ends only once the span reaches zero.
    float v = timerMode == TimerMode::dateTime ? static_cast<float>(std::ceil(span.TotalSeconds()))
                                                : PhysicsStep() * static_cast<float>(timerCounter);
    return v <= 0.0f ? 0.0f : v;
}

float Timer::GetTimeNormalized() const {
    return static_cast<float>((static_cast<double>(duration) - span.TotalSeconds()) / static_cast<double>(duration));
}

float Timer::GetRemainTimeNormalized() const {
    return static_cast<float>(span.TotalSeconds() / static_cast<double>(duration));
}

// For a span of 3725 seconds, 3 gives "01:02:05", 2 gives "62:05" and 1 gives "3725".
std::string Timer::GetRemainUsualTime(int parametersCount) const {
    const int h = span.Hours(), m = span.Minutes(), s = span.Seconds();
    switch (parametersCount) {
        case 3: {
            std::string hs = std::to_string(h);
            if (h <= 9) hs = "0" + hs;
            return hs + ":" + Pad2(m) + ":" + Pad2(s);
        }
        case 2:
            return Pad2(h * 60 + m) + ":" + Pad2(s);
        case 1:
            return Pad2((h * 60 + m) * 60 + s);
        default:
            return "";
    }
}

}  // namespace ash
