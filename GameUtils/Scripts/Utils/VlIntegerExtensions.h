#pragma once
#include <string>

class VlIntegerExtensions {
public:
    // The number followed by its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st, 112th.
    static std::string ToStringWithSuffix(int num);
    // The number with comma thousands separators and no decimals: 12345 -> "12,345".
    static std::string ToDisplay(int num);
};
