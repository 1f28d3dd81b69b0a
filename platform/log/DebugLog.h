#pragma once
/// The platform's debug log: every line carries the simulated time; lines go to stderr
/// (unless quiet) and are kept for the state dump.

#include <cstdint>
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

/// Told of every line any log of the process writes (the test support watches for error
/// lines a test did not expect). Lines written on a worker thread arrive on that thread.
class LogWatcher {
public:
    virtual ~LogWatcher() = default;
    virtual void OnLine(const LogLine& line) = 0;
};

class DebugLog {
public:
    /// The process's watcher (nullptr = none); not owned.
    static void SetWatcher(LogWatcher* watcher);
    static LogWatcher* watcher();

    void Write(double time, LogLevel level, std::string text);
    const std::vector<LogLine>& lines() const { return lines_; }
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    bool echo() const { return echo_; }
    /// Lines kept at most (the oldest go first); counts every line written.
    void SetCapacity(size_t n) { capacity_ = n; }
    uint64_t total() const { return total_; }
    static std::string Format(const LogLine& l);

private:
    std::vector<LogLine> lines_;
    bool echo_ = true;
    size_t capacity_ = 100000;
    uint64_t total_ = 0;
};

/// The game's log calls, written to the current engine's log.
struct Debug {
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
};

}  // namespace ash
