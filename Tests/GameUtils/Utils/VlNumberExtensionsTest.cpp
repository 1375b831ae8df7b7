/*
 * Tests number formatting: seconds as minutes and seconds, ordinals with English suffixes, and
 * integers with thousands separators. The tables concentrate on the values where a simple rule
 * breaks down.
 */
#include "GameUtils/Scripts/Utils/VlFloatExtensions.h"
#include "GameUtils/Scripts/Utils/VlIntegerExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(VlFloatExtensions, ToStringTime) {
    // Fractions are cut off, not rounded, so 59.99 stays at 00:59. Minutes do not roll over into
    // hours: 3600 gives 60:00. NaN is shown as zero.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "00:00"},   {0.99f, "00:00"},   {59.99f, "00:59"},   {60.0f, "01:00"}, {75.9f, "01:15"},
        {600.0f, "10:00"}, {3600.0f, "60:00"}, {6000.0f, "100:00"}, {NAN, "00:00"},
    };
    for (const auto& [seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(VlFloatExtensions::ToStringTime(seconds), expected);
    }
}

TEST(VlIntegerExtensions, ToStringWithSuffix) {
    // The last two digits decide before the last one does: 11 to 13 take th, also in 111, while 21
    // and 101 take st. The sign does not affect the suffix.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0th"},     {1, "1st"},       {2, "2nd"},     {3, "3rd"},     {4, "4th"},
        {11, "11th"},   {12, "12th"},     {13, "13th"},   {21, "21st"},   {22, "22nd"},
        {23, "23rd"},   {101, "101st"},   {103, "103rd"}, {111, "111th"}, {112, "112th"},
        {113, "113th"}, {1001, "1001st"}, {-1, "-1st"},   {-12, "-12th"},
    };
    for (const auto& [number, expected] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(VlIntegerExtensions::ToStringWithSuffix(number), expected);
    }
}

TEST(VlIntegerExtensions, ToDisplay) {
    // INT_MIN has no positive int counterpart, so negating it as an int to format its digits would
    // overflow.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-999, "-999"},
        {-12345, "-12,345"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [number, expected] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(VlIntegerExtensions::ToDisplay(number), expected);
    }
}

} // namespace
