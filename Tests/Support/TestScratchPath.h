#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// A temporary path of the running test's own, named after its suite, the test and the process so
// parallel runs and parameterised cases never share one. Nothing is made on disk.
inline std::filesystem::path TestScratchPath(const std::string& prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / (prefix + "-" + name + "-" + std::to_string(::getpid()));
}
