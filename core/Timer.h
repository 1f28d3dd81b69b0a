#pragma once
/// The countdown behind every wait that must survive frame-rate changes or restarts:
/// assembling, container opening, producer recovery, expeditions, ad cooldowns, music.
/// A plain object owned by the behaviour that made it; the owner calls TimerUpdate from
/// its physics step. Two clocks:
///  - dateTime: counts down to a fixed UTC end instant on the wall clock (time passes
///    while the game is closed; a start instant in the past ends it earlier or at once);
///  - counterFixedUpdate: counts physics steps, `count` of them per update (a speed
///    factor: the number of survivors working on an assembling).

#include <functional>
#include <string>

#include "core/TimeSpan.h"
#include "core/vocabulary/Enums.h"
#include "platform/time/DateTime.h"

namespace ash {

class Timer {
public:
    /// Seconds of the current run; -1 until the first start.
    float duration = -1.0f;
    DateTime startTime;  ///< UTC start of the current run
    DateTime endTime;    ///< startTime + duration
    TimeSpan span;       ///< remaining time, recomputed on every update
    /// Invoked when the countdown reaches zero; set by the owner.
    std::function<void()> OnTimerReached;
    bool isTimerActive = false;  ///< counting
    bool isTimerDone = false;    ///< the last run reached zero
    TimerMode timerMode = TimerMode::dateTime;  ///< fixed at construction
    int timerCounter = 0;  ///< physics steps left (counterFixedUpdate)
    bool loop = false;     ///< restart after reaching zero (counterFixedUpdate only)
    int count = 1;         ///< steps consumed per update

    explicit Timer(TimerMode mode = TimerMode::dateTime, bool loop = false);
    /// A copy takes the countdown but never the callback: the callback captures its
    /// owner, and a copied owner (a template instantiated) must not call the original.
    /// The copy's owner binds its own, as every owner does in Start. Assigning likewise
    /// leaves no callback.
    Timer(const Timer& o);
    Timer& operator=(const Timer& o);

    /// The core start from the stored startTime: endTime, span and the step counter
    /// ((int)(duration ÷ physics step), truncated) are set; active, not done.
    /// @param[in] duration  seconds
    void StartTimer(float duration);
    /// Starts now (UTC) with `count` steps per update.
    void StartTimer(float duration, int count);
    /// Starts from a given UTC instant (resuming a saved wall-clock run).
    void StartTimer(float duration, const DateTime& startTime, int count);
    /// Inactive, callback cleared, counter 0.
    void StopTimer();
    void PauseTimer();
    /// Active again, but only while a callback is set.
    void ResumeTimer();
    /// Inactive and not done; the callback is kept.
    void CancelTimer();
    /// StartTimer(duration, count) when the timer has ever been started.
    void RestartTimer(int count);
    /// Advances the timer; call once per physics step. Does nothing while inactive.
    void TimerUpdate();
    /// The counter step (TimerUpdate calls it).
    void TimerFixedUpdate();

    /// Seconds left: dateTime the ceiling of the span, counterFixedUpdate step × counter;
    /// never below 0.
    float GetRemainSeconds() const;
    /// Elapsed fraction: 0 at start, 1 at the end.
    float GetTimeNormalized() const;
    /// Remaining fraction.
    float GetRemainTimeNormalized() const;
    /// The remaining span as text: 3 → "hh:mm:ss", 2 → "mm:ss" (total minutes), 1 → total
    /// seconds; anything else → "". Whole days are not shown.
    std::string GetRemainUsualTime(int parametersCount) const;
};

}  // namespace ash
