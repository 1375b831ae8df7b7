/*
 * Swaps the log sink for one that appends each level and message to a vector, so a test can check
 * what was logged.
 */
#pragma once
#include "Engine/Log.h"

#include <string>
#include <vector>

// Collects log lines for the lifetime of the object, then puts the previous sink back.
class LogCapture {
public:
    struct Line {
        Engine::LogLevel level;
        std::string message;
    };

    LogCapture()
        : previous_(Engine::Log::SetSink(
              [this](Engine::LogLevel level, const std::string& message, const std::string&) {
                  lines_.push_back({level, message});
              })) {}
    ~LogCapture() { Engine::Log::SetSink(std::move(previous_)); }
    // Not copyable, because the installed sink holds this object's address.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::size_t ErrorCount() const {
        std::size_t count = 0;
        for (const Line& line : lines_)
            count += line.level == Engine::LogLevel::Error;
        return count;
    }

private:
    // Must stay declared before previous_, whose initialiser installs the sink that writes here.
    std::vector<Line> lines_;
    Engine::Log::Sink previous_;
};
