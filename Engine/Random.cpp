#include "Engine/Random.h"

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(20261222u);
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

uint32_t Random::EntropySeed() {
    std::random_device entropy;
    return entropy();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling keeps every value equally likely, independent of the library's
    // distribution code, so a seed replays the same game everywhere.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t draw;
    do
        draw = Generator()();
    while (draw >= limit);
    return minInclusive + static_cast<int>(draw % span);
}

float Random::Value() {
    return static_cast<float>(Generator()() / static_cast<double>(UINT32_MAX));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace Engine
