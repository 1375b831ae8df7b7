/*
 * Looks lines of text up by key in the game's own resources and checks how numbered marks are
 * filled in and what an unknown key gives back.
 */
#include "Src/Scripts/Presentation/GameTexts.h"
#include "BuildPaths.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(GameTextsTest, LinesComeFromTheTableWithTheirValuesFilledIn) {
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
    // A fill that went over its own output would turn the value {1} into 3 and give "Survivors: 3
    // of 3".
    const struct {
        const char* key;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"NoMoreRoom", {}, "No more room!"},
        {"Survivors", {"2", "3"}, "Survivors: 2 of 3"},
        {"Survivors", {"{1}", "3"}, "Survivors: {1} of 3"}, // a value is never filled in again
        {"StackCount", {}, "{0}/3"},                              // a mark without its value stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(Velmora::GameTexts::Get(c.key, c.args), c.expected) << c.key;
}

TEST(GameTextsTest, AMissingLineShowsItsKeyAndIsLoggedOnce) {
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
    // Capturing starts before the first lookup, the only one of the two that logs.
    Testing::LogCapture log;
    EXPECT_EQ(Velmora::GameTexts::Get("no.such.line"), "no.such.line");
    EXPECT_EQ(Velmora::GameTexts::Get("no.such.line"), "no.such.line");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
