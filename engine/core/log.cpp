/*
 * Formats and stores messages: every level helper goes through Write, which prints to stderr while
 * echo is on and appends a copy to a list while capture is on. The two switches are independent
 * and live, with the list, in one static state. Contains and Count search only that list, so text
 * written while capture was off is not found.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {
namespace {

struct LogState {
    bool echo = true;
    bool capture = false;
    std::vector<LogEntry> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo) {
        // A string_view need not end in a zero byte, so its length is passed as the precision,
        // which printf takes as an int.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.capture) s.captured.push_back({level, std::string(text)});
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::StartCapture() {
    State().capture = true;
}
// Lines already captured stay until ClearCaptured, so a later StartCapture adds to them.
void Log::StopCapture() {
    State().capture = false;
}
const std::vector<LogEntry>& Log::Captured() {
    return State().captured;
}
void Log::ClearCaptured() {
    State().captured.clear();
}

bool Log::Contains(std::string_view fragment) {
    for (const LogEntry& e : State().captured) {
        if (e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
    for (const LogEntry& e : State().captured) {
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int Log::Count(LogLevel level) {
    int n = 0;
    for (const LogEntry& e : State().captured)
        n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace eng
