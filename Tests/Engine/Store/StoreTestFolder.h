/*
 * Gives store tests a scratch folder, whole-file reads and writes, and a record of the errors
 * logged while they run. SetUp replaces the log sink and TearDown puts the earlier one back, so a
 * fixture that overrides either has to call the base version.
 */
#pragma once
#include "Engine/Log.h"
#include "Tests/Support/TestScratchPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes can be read back
    // right away.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Fixture base for store tests: a fresh temporary folder per test and the log lines written meanwhile.
class StoreTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestScratchPath("velmora");
        // Clears what an interrupted run may have left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        _previousSink = Engine::Log::SetSink(
            [this](Engine::LogLevel level, const std::string& message, const std::string&) {
                if (std::getenv("STORE_TEST_LOG")) std::fprintf(stderr, "log: %s\n", message.c_str());
                if (level == Engine::LogLevel::Error) errors.push_back(message);
            });
    }

    void TearDown() override {
        // The sink holds this, so it must be gone before the fixture is destroyed.
        Engine::Log::SetSink(std::move(_previousSink));
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path Path(const std::string& name) const { return folder / name; }

    bool SomeErrorMentions(const std::string& text) const {
        for (const auto& line : errors)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path folder;
    std::vector<std::string> errors;

private:
    Engine::Log::Sink _previousSink;
};
