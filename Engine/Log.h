#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Debug is for per-call traces (each haptic played, each probe) that only --verbose shows.
enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide log. Lines go to stderr unless a capture sink is installed (tests read them).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& message, const std::string& context)>;

    static void Debug(std::string_view message, std::string_view context = {});
    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Lines below this level are not written to stderr (a capture sink still gets every line).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

} // namespace Engine
