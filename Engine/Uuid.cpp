/*
 * Draws 128 bits from a generator seeded by system entropy on each call, overwrites the six fixed
 * bits and formats the result.
 */
#include "Engine/Uuid.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Engine {

std::string NewUuid() {
    std::random_device device;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
    std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t high = generator(), low = generator();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;   // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace Engine
