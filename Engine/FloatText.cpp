/*
 * Turns floats into their shortest exact text and back, with one of two implementations chosen at
 * compile time by whether the library has floating-point <charconv>.
 */
#include "Engine/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Engine {

#if defined(__cpp_lib_to_chars)

std::string FloatText::Shortest(float value) {
    char text[32];
    // to_chars writes no terminator, so the string is built from the returned end.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

double FloatText::ShortestAsDouble(float value) {
    const std::string text = Shortest(value);
    double out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

std::optional<float> FloatText::ParseFixed(std::string_view text) {
    float value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
    // Parsing must use up the whole text: fixed notation stops at the 'e' of "1e5", ptr falls
    // short of last, and the result is none.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

#else

// The fewest significant digits that read back as the same float (at most 9 are ever needed).
std::string FloatText::Shortest(float value) {
    char text[32];
    // 0.1f stops at one digit, "0.1"; 16777216 needs eight, since seven give 1.677722e+07, a
    // different float. NaN equals nothing, so it runs through all nine.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

double FloatText::ShortestAsDouble(float value) {
    return std::strtod(Shortest(value).c_str(), nullptr);
}

std::optional<float> FloatText::ParseFixed(std::string_view text) {
    // Digits with at most one point and at least one digit, after an optional '-'.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    bool point = false, digit = false;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9')
            digit = true;
        else if (text[k] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // Turns away "", "-" and "."; ".5" and "5." pass.
    if (!digit) return std::nullopt;
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    return std::strtof(std::string(text).c_str(), nullptr);
}

#endif

} // namespace Engine
