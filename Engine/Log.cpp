/*
 * Sends each log line to the installed sink or, without one, to stderr if its level reaches the
 * minimum. The level helpers all go through Write, which reads the process-wide sink and minimum
 * level.
 */
#include "Engine/Log.h"

#include <cstdio>

namespace Engine {
namespace {
// A function-local static is built on first use, so code that logs during static initialisation
// finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& Minimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Debug(std::string_view message, std::string_view context) {
    Write(LogLevel::Debug, message, context);
}
void Log::Info(std::string_view message, std::string_view context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, std::string_view context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, std::string_view context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
    // A string_view need not end in a null character, which the %s below relies on; the sink takes
    // strings as well.
    std::string text(message), ctx(context);
    if (auto& sink = CurrentSink()) {
        sink(level, text, ctx);
        return;
    }
    if (level < Minimum()) return;
    if (ctx.empty())
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), text.c_str(), ctx.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    // The old sink must be moved out before the assignment overwrites it.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    Minimum() = level;
}

LogLevel Log::MinimumLevel() {
    return Minimum();
}

} // namespace Engine
