#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Texts are passed through unchanged; callers format with fmt::format.
// Lines are echoed to stderr unless echo is off; while capture is on they are also kept, so tests
// can assert on exactly what the game said.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEcho(bool echo);
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogEntry>& Captured();
    static void ClearCaptured();

    // True when a captured line contains `fragment` (at `level`, or at any level).
    static bool Contains(std::string_view fragment);
    static bool Contains(LogLevel level, std::string_view fragment);
    static int Count(LogLevel level);
};

const char* ToString(LogLevel level);

}  // namespace eng
