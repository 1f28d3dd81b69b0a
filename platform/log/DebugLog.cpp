#include "platform/log/DebugLog.h"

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

void DebugLog::Write(double time, LogLevel level, std::string text) {
    ++total_;
    LogLine line{time, level, std::move(text)};
    if (echo_) std::cerr << Format(line) << '\n';
    if (capacity_ == 0) return;
    if (lines_.size() >= capacity_) lines_.pop_front();
    lines_.push_back(std::move(line));
}

void DebugLog::SetCapacity(size_t n) {
    capacity_ = n;
    while (lines_.size() > capacity_) lines_.pop_front();
    lines_.shrink_to_fit();
}

namespace {
void Emit(LogLevel lv, std::string_view text) {
    if (Engine* e = Engine::Current()) {
        e->log().Write(e->time(), lv, std::string(text));
    } else {
        std::cerr << text << '\n';
    }
}
}  // namespace

void Debug::Log(std::string_view text) { Emit(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Emit(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Emit(LogLevel::Error, text); }

}  // namespace ash
