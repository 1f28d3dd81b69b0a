#pragma once
/// The platform's debug log: every line carries the simulated time; lines go to stderr
/// (unless quiet) and the last ones are kept for the state dump (a bounded number, so a
/// long run does not grow: the oldest go first and are counted as dropped).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    double time;
    LogLevel level;
    std::string text;
};

class DebugLog {
public:
    void Write(double time, LogLevel level, std::string text);
    /// The lines kept, oldest first.
    const std::deque<LogLine>& lines() const { return lines_; }
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    bool echo() const { return echo_; }
    static constexpr size_t kDefaultCapacity = 10000;
    /// Lines kept at most (0: none); the oldest go first, now too if more are kept.
    void SetCapacity(size_t n);
    size_t capacity() const { return capacity_; }
    /// Every line written, kept or not.
    uint64_t total() const { return total_; }
    /// Lines written but no longer kept.
    uint64_t dropped() const { return total_ - lines_.size(); }
    static std::string Format(const LogLine& l);

private:
    std::deque<LogLine> lines_;
    bool echo_ = true;
    size_t capacity_ = kDefaultCapacity;
    uint64_t total_ = 0;
};

/// The game's log calls, written to the current engine's log.
struct Debug {
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
};

}  // namespace ash
