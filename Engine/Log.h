#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// Process-wide log. Lines go to stderr unless a capture sink is installed (tests read them).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& message, const std::string& context)>;

    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
};

} // namespace Engine
