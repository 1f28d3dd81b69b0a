/*
 * Passes log lines to a watcher, to stderr and into a bounded ring. The Debug calls go through
 * Emit to the current engine's log; with no engine, Emit tells the watcher and stderr itself, and
 * the line is neither counted nor kept. The watcher is a single atomic pointer shared by all logs
 * of the process.
 */
#include "platform/log/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <iostream>

#include "platform/loop/Engine.h"

namespace ash {

std::string DebugLog::Format(const LogLine& l) {
    char head[48];
    std::snprintf(head, sizeof head, "[%10.3f] ", l.time);
    const char* lv = l.level == LogLevel::Error ? "error: " : (l.level == LogLevel::Warning ? "warning: " : "");
    return std::string(head) + lv + l.text;
}

namespace {
std::atomic<LogWatcher*> g_watcher{nullptr};
}

void DebugLog::SetWatcher(LogWatcher* watcher) { g_watcher.store(watcher); }
LogWatcher* DebugLog::watcher() { return g_watcher.load(); }

void DebugLog::Write(double time, LogLevel level, std::string text) {
    ++total_;
    LogLine line{time, level, std::move(text)};
    if (LogWatcher* w = g_watcher.load()) w->OnLine(line);
    if (echo_) std::cerr << Format(line) << '\n';
    if (capacity_ == 0) return;
    if (ring_.size() < capacity_) {
        ring_.push_back(std::move(line));
        return;
    }
    // The ring is full, so head_ is the oldest line. With capacity 3 holding A B C, D replaces A
    // and head_ becomes 1, which reads back as B C D.
    ring_[head_] = std::move(line);
    head_ = (head_ + 1) % ring_.size();
}

void DebugLog::SetCapacity(size_t n) {
    capacity_ = n;
    // Write appends behind the last slot while there is room, which keeps the order only if head_
    // is 0. So a wrapped ring is unrolled even when the capacity grows.
    if (head_ == 0 && ring_.size() <= capacity_) return;
    // oldest first again, then only the newest `capacity_`
    std::vector<LogLine> kept;
    const size_t drop = ring_.size() > capacity_ ? ring_.size() - capacity_ : 0;
    kept.reserve(ring_.size() - drop);
    for (size_t i = drop; i < ring_.size(); ++i) kept.push_back(std::move(ring_[(head_ + i) % ring_.size()]));
    ring_ = std::move(kept);
    ring_.shrink_to_fit();
    head_ = 0;
}

namespace {
void Emit(LogLevel lv, std::string_view text) {
    if (Engine* e = Engine::Current()) {
        e->log().Write(e->time(), lv, std::string(text));
    } else {
        if (LogWatcher* w = g_watcher.load()) w->OnLine(LogLine{0.0, lv, std::string(text)});
        std::cerr << text << '\n';
    }
}
}  // namespace

void Debug::Log(std::string_view text) { Emit(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Emit(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Emit(LogLevel::Error, text); }

}  // namespace ash
