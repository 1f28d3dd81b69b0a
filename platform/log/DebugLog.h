#pragma once
/// The platform's debug log: every line carries the simulated time; lines go to stderr
/// (unless quiet) and the last ones are kept for the state dump (a bounded number, so a
/// long run does not grow: the oldest go first and are counted as dropped).

#include <cstddef>
#include <cstdint>
#include <iterator>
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

    /// The kept lines, oldest first (a view of the log: valid until the next write).
    class Lines {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = LogLine;
            using difference_type = std::ptrdiff_t;
            using pointer = const LogLine*;
            using reference = const LogLine&;
            iterator(const DebugLog* log, size_t i) : log_(log), i_(i) {}
            reference operator*() const { return log_->At(i_); }
            pointer operator->() const { return &log_->At(i_); }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator==(const iterator& o) const { return i_ == o.i_; }
            bool operator!=(const iterator& o) const { return i_ != o.i_; }

        private:
            const DebugLog* log_;
            size_t i_;
        };
        size_t size() const { return log_->ring_.size(); }
        bool empty() const { return log_->ring_.empty(); }
        /// The i-th kept line, 0 = the oldest.
        const LogLine& operator[](size_t i) const { return log_->At(i); }
        const LogLine& front() const { return (*this)[0]; }
        const LogLine& back() const { return (*this)[size() - 1]; }
        iterator begin() const { return {log_, 0}; }
        iterator end() const { return {log_, size()}; }

    private:
        friend class DebugLog;
        explicit Lines(const DebugLog* log) : log_(log) {}
        const DebugLog* log_;
    };

    void Write(double time, LogLevel level, std::string text);
    Lines lines() const { return Lines(this); }
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    bool echo() const { return echo_; }
    static constexpr size_t kDefaultCapacity = 10000;
    /// Lines kept at most (0: none); the oldest go first, now too if fewer are kept.
    void SetCapacity(size_t n);
    size_t capacity() const { return capacity_; }
    /// Every line written, kept or not.
    uint64_t total() const { return total_; }
    /// Lines written but no longer kept.
    uint64_t dropped() const { return total_ - ring_.size(); }
    static std::string Format(const LogLine& l);

private:
    const LogLine& At(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    // a ring once full: the oldest line is at head_, and a write replaces it
    std::vector<LogLine> ring_;
    size_t head_ = 0;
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
