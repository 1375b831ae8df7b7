#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The game's one random source. Integer ranges exclude the upper bound; float ranges include
// both ends. It starts from a fixed seed, so a process that never seeds it (a test) replays
// exactly; a run that must differ from the last seeds it from EntropySeed().
class Random {
public:
    static void Seed(uint32_t seed);
    // A seed from the system's entropy: different in every call and every process.
    static uint32_t EntropySeed();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    static float Value();
    static std::mt19937& Generator();
};

} // namespace Engine
