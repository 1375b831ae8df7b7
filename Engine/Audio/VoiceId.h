#pragma once
#include <cstdint>

namespace Engine {

// Handle to a voice of an AudioDevice: a slot index plus the generation of that slot, so an id
// kept after its voice was released never reaches the slot's next owner. The default id is no voice.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

} // namespace Engine
