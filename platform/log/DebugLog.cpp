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
    if (lines_.size() >= capacity_ && !lines_.empty()) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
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
