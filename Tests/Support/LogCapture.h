/*
 * Replaces the log sink while the object lives and keeps each line for tests to search or count;
 * captures that overlap must end in reverse order, because each puts back the sink it found.
 */
#pragma once
#include "Engine/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Testing {

// Collects log lines for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        Engine::LogLevel level;
        std::string message, context;
    };
    LogCapture() {
        previous_ =
            Engine::Log::SetSink([this](Engine::LogLevel l, const std::string& m, const std::string& c) {
                lines.push_back({l, m, c});
            });
    }
    ~LogCapture() { Engine::Log::SetSink(std::move(previous_)); }

    // Looks in the messages only; text that appears just in a line's context is not found.
    bool Contains(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.message.find(text) != std::string::npos; });
    }
    int Count(Engine::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
    }

    std::vector<Line> lines;

private:
    Engine::Log::Sink previous_;
};

} // namespace Testing
