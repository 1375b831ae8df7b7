/*
 * Turns colour text into an Engine::Color with channels from 0 to 1. Parse sends text starting
 * with '#' to ParseHex and compares anything else with the name table; text that fits neither
 * gives an empty optional.
 */
#include "GameUtils/Scripts/Utils/HtmlColor.h"

#include <array>
#include <cstdint>

namespace Velmora::GameUtils {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint8_t r, g, b;
};

// Names must be lower case here, because EqualsIgnoringCase lowers only the caller's text.
constexpr std::array<NamedColor, 24> namedColors{{
    {"black", 0, 0, 0},       {"white", 255, 255, 255}, {"red", 255, 0, 0},           {"lime", 0, 255, 0},
    {"blue", 0, 0, 255},      {"yellow", 255, 255, 0},  {"cyan", 0, 255, 255},        {"aqua", 0, 255, 255},
    {"magenta", 255, 0, 255}, {"fuchsia", 255, 0, 255}, {"silver", 192, 192, 192},    {"gray", 128, 128, 128},
    {"grey", 128, 128, 128},  {"maroon", 128, 0, 0},    {"olive", 128, 128, 0},       {"green", 0, 128, 0},
    {"purple", 128, 0, 128},  {"teal", 0, 128, 128},    {"navy", 0, 0, 128},          {"orange", 255, 165, 0},
    {"brown", 165, 42, 42},   {"darkblue", 0, 0, 139},  {"lightblue", 173, 216, 230}, {"pink", 255, 192, 203},
}};

// Gives 0 to 15, or -1 for a character that is no hex digit, which makes ParseHex reject the whole
// text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char lower = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) return false;
    }
    return true;
}

std::optional<Engine::Color> ParseHex(std::string_view digits) {
    const std::size_t size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8) return std::nullopt;
    // Short forms repeat each digit ("#f80" is "#ff8800").
    const std::size_t width = size <= 4 ? 1 : 2;
    // Alpha starts at 1 and stays so for 3 or 6 digits, where the loop fills only red, green and
    // blue.
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t channel = 0; channel * width < size; ++channel) {
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const int digit = HexValue(digits[channel * width + i]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // Multiplying by 17 repeats the digit: 8 becomes 136 (0x88) and 15 becomes 255, so "#f80"
        // gives 1, about 0.533 and 0.
        if (width == 1) value *= 17;
        channels[channel] = static_cast<float>(value) / 255.0f;
    }
    return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace

std::optional<Engine::Color> HtmlColor::Parse(std::string_view text) {
    if (text.starts_with('#')) return ParseHex(text.substr(1));
    for (const NamedColor& named : namedColors)
        if (EqualsIgnoringCase(text, named.name))
            return Engine::Color(named.r / 255.0f, named.g / 255.0f, named.b / 255.0f, 1.0f);
    return std::nullopt;
}

} // namespace Velmora::GameUtils
