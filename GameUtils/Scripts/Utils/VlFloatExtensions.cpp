#include "GameUtils/Scripts/Utils/VlFloatExtensions.h"

#include <cmath>
#include <cstdlib>

namespace {
// Two digits at least; a negative part keeps its sign in front ("-01").
std::string TwoDigits(long long value) {
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return value < 0 ? "-" + digits : digits;
}
} // namespace

std::string VlFloatExtensions::ToStringTime(float that) {
    // Clamp before converting so NaN or a huge value cannot overflow the integer.
    constexpr double limit = 1e15;
    const double truncated = std::isnan(that) ? 0.0 : std::trunc(static_cast<double>(that));
    const long long seconds = static_cast<long long>(std::fmax(-limit, std::fmin(limit, truncated)));
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}
