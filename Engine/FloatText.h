#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Floats as text and back, independent of the locale. Where the standard library has no
// floating-point <charconv> (the page's), the same results come from the C library.
class FloatText {
public:
    // The shortest text that reads back as exactly value ("0.1" for 0.1f).
    static std::string Shortest(float value);
    // That text read as a double: 0.1f becomes 0.1, not 0.100000001.
    static double ShortestAsDouble(float value);
    // A whole text in fixed notation ("-12.5", no exponent, no sign '+', no spaces); none when
    // it is anything else.
    static std::optional<float> ParseFixed(std::string_view text);
};

} // namespace Engine
