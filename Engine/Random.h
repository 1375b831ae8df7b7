#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The game's one random source. Integer ranges exclude the upper bound; float ranges include
// both ends. Seed it for reproducible runs.
class Random {
public:
    static void Seed(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    static float Value();
    static std::mt19937& Generator();
};

} // namespace Engine
