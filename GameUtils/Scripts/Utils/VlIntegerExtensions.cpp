/*
 * Both helpers work on the number's decimal text: one picks a suffix from the last characters, the
 * other copies the digits and slips commas in.
 */
#include "GameUtils/Scripts/Utils/VlIntegerExtensions.h"

std::string VlIntegerExtensions::ToStringWithSuffix(int num) {
    const std::string text = std::to_string(num);
    const auto endsWith = [&text](std::string_view tail) { return text.ends_with(tail); };
    // The teens are tested first, as 112 also ends in "2" and would otherwise become "112nd".
    if (endsWith("11") || endsWith("12") || endsWith("13")) return text + "th";
    if (endsWith("1")) return text + "st";
    if (endsWith("2")) return text + "nd";
    if (endsWith("3")) return text + "rd";
    return text + "th";
}

std::string VlIntegerExtensions::ToDisplay(int num) {
    // Work on the decimal text so the most negative int needs no negation.
    const std::string text = std::to_string(num);
    const std::size_t firstDigit = num < 0 ? 1 : 0;
    std::string result = text.substr(0, firstDigit);
    const std::size_t digits = text.size() - firstDigit;
    for (std::size_t i = 0; i < digits; ++i) {
        // A comma goes in where a multiple of three digits remains: 12345 has five, so only i = 2
        // qualifies.
        if (i > 0 && (digits - i) % 3 == 0) result += ',';
        result += text[firstDigit + i];
    }
    return result;
}
