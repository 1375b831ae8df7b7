#pragma once
#include <string>

class VlFloatExtensions {
public:
    // Seconds as "mm:ss"; the fraction is dropped and minutes grow past 59 ("60:00" for an hour).
    static std::string ToStringTime(float that);
};
