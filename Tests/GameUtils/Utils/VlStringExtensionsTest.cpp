/*
 * Checks the text helpers and the colour parser with tables of inputs and expected results. The
 * text table pairs each input with the helper to run, so one loop covers four helpers. Parsed
 * colours are compared channel by channel, and text that can't be read must give exactly
 * transparent black.
 */
#include "GameUtils/Scripts/Utils/VlStringExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One row of the text table. The name in helper only labels a failure; apply does the work, and
// its single signature lets rows for different helpers share one vector.
struct TextCase {
    const char* helper;
    std::function<std::string(const std::string&)> apply;
    std::string input;
    std::string expected;
};

TEST(VlStringExtensions, TextHelpers) {
    const auto capitalize = VlStringExtensions::ToCapitalize;
    const auto spaces = VlStringExtensions::AddSpacesToSentence;
    const auto camel = VlStringExtensions::ToCamelCase;
    const auto enumText = VlStringExtensions::EnumToString;
    // In these rows AddSpacesToSentence splits only between a lower-case letter and the capital
    // after it, so level2Boss and HTMLParser stay whole. ToCamelCase drops spaces, even doubled
    // ones, and keeps capitals inside a word. EnumToString splits in the same way but leaves only
    // the first letter upper case, so ABC becomes Abc with no space.
    const std::vector<TextCase> cases = {
        {"ToCapitalize", capitalize, "", ""},
        {"ToCapitalize", capitalize, "a", "A"},
        {"ToCapitalize", capitalize, "hello World", "Hello World"},
        {"ToCapitalize", capitalize, "Already", "Already"},
        {"ToCapitalize", capitalize, "1abc", "1abc"},
        {"AddSpacesToSentence", spaces, "", ""},
        {"AddSpacesToSentence", spaces, "BigBoss", "Big Boss"},
        {"AddSpacesToSentence", spaces, "bigBossFight", "big Boss Fight"},
        {"AddSpacesToSentence", spaces, "aB", "a B"},
        {"AddSpacesToSentence", spaces, "HTMLParser", "HTMLParser"},
        {"AddSpacesToSentence", spaces, "level2Boss", "level2Boss"},
        {"AddSpacesToSentence", spaces, "Big Boss", "Big Boss"},
        {"ToCamelCase", camel, "", ""},
        {"ToCamelCase", camel, "BigBoss", "bigBoss"},
        {"ToCamelCase", camel, "hello world", "helloWorld"},
        {"ToCamelCase", camel, "Hello  big world", "helloBigWorld"},
        {"ToCamelCase", camel, "already camelCase", "alreadyCamelCase"},
        {"ToCamelCase", camel, "X", "x"},
        {"EnumToString", enumText, "", ""},
        {"EnumToString", enumText, "BigBoss", "Big boss"},
        {"EnumToString", enumText, "bigBossFight", "Big boss fight"},
        {"EnumToString", enumText, "ABC", "Abc"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.helper) + "(\"" + c.input + "\")");
        EXPECT_EQ(c.apply(c.input), c.expected);
    }
}

struct ColorCase {
    std::string text;
    Engine::Color expected;
};

TEST(VlStringExtensions, ToColorReadsHtmlColours) {
    const Engine::Color red(1, 0, 0, 1);
    // Short forms double each digit: #F008 reads as FF, 00, 00 and 88, which gives alpha 136/255.
    // Without an alpha part alpha is 1. Hex digits and colour names ignore case.
    const std::vector<ColorCase> cases = {
        {"#FF0000", red},
        {"#ff0000", red},
        {"#f00", red},
        {"#F008", {1, 0, 0, 0x88 / 255.0f}},
        {"#00FF0080", {0, 1, 0, 0x80 / 255.0f}},
        {"#102030", {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}},
        {"red", red},
        {"RED", red},
        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"navy", {0, 0, 128 / 255.0f, 1}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Engine::Color color = VlStringExtensions::ToColor(c.text);
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_FLOAT_EQ(color.a, c.expected.a);
    }
}

TEST(VlStringExtensions, ToColorGivesTransparentBlackForUnreadableText) {
    // The rows cover wrong digit counts, digits that aren't hexadecimal, a missing # and stray
    // spaces, which the parser doesn't trim. Alpha 0 keeps the failure result distinct from opaque
    // black.
    for (const std::string text :
         {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "notacolour", " red", "#FF0000 "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VlStringExtensions::ToColor(text), Engine::Color(0, 0, 0, 0));
    }
}

} // namespace
