#pragma once

#include "Tests/Support/TestScratchPath.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// A test with its own empty folder, named after the test and the process so parallel runs never
// share one, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestScratchPath("velmora-exe");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};
