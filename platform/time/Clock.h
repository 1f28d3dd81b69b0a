#pragma once
/// The virtual wall clock: starts at a settable instant and advances with simulated time,
/// so wall-clock timers and expeditions run in fast headless runs.

#include "platform/time/DateTime.h"

namespace ash {

class Clock {
public:
    /// The UTC instant at simulated time 0.
    void SetStart(const DateTime& utc) { start_ = {utc.ticks, DateTimeKind::Utc}; }
    const DateTime& start() const { return start_; }
    /// Local time = UTC + this offset (minutes; a setting, 0 by default).
    void SetLocalOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }
    int localOffsetMinutes() const { return offsetMinutes_; }

    /// Called by the engine as simulated time advances (seconds since start).
    void SetElapsed(double seconds) { elapsed_ = seconds; }
    double elapsed() const { return elapsed_; }

    /// Moves the wall clock forward by `seconds` without simulating them, as when the app
    /// has been away (simulated time and its waits are not touched).
    void Advance(double seconds) { start_ = start_.AddSeconds(seconds); }

    DateTime UtcNow() const {
        DateTime t = start_.AddSeconds(elapsed_);
        t.kind = DateTimeKind::Utc;
        return t;
    }
    DateTime Now() const {
        DateTime t = start_.AddSeconds(elapsed_ + offsetMinutes_ * 60.0);
        t.kind = DateTimeKind::Local;
        return t;
    }

private:
    DateTime start_ = DateTime::FromCivil(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    double elapsed_ = 0;
    int offsetMinutes_ = 0;
};

}  // namespace ash
