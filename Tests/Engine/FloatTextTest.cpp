/*
 * Checks float-to-text conversion in both directions: the shortest text that still reads back as
 * the same float, and a strict parser for plain decimal numbers.
 */
#include "Engine/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FloatText, ShortestReadsBackExactlyWithTheFewestDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"}, {1.5f, "1.5"}, {-2.25f, "-2.25"}, {100.0f, "100"}, {0.3333333f, "0.3333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::FloatText::Shortest(c.value), c.text);
        // Exact equality is intended: dropping a digit too many would read back as a neighbouring
        // float.
        EXPECT_EQ(std::strtof(Engine::FloatText::Shortest(c.value).c_str(), nullptr), c.value);
    }
    // The double of 0.1f's text is 0.1 itself, not the float's binary neighbour.
    EXPECT_EQ(Engine::FloatText::ShortestAsDouble(0.1f), 0.1);
}

// The whole text must be used up and hold at least one digit, so "7." passes and "." does not.
// Exponents and leading spaces are refused, though strtof would take both.
TEST(FloatText, ParseFixedTakesOnlyAWholeFixedNumber) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {{"12.5", 12.5f},         {"-3", -3.0f},         {"0.25", 0.25f},     {"7.", 7.0f},
                 {"", std::nullopt},      {".", std::nullopt},   {"-", std::nullopt}, {"1e5", std::nullopt},
                 {"1.2.3", std::nullopt}, {"12a", std::nullopt}, {" 1", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(Engine::FloatText::ParseFixed(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
