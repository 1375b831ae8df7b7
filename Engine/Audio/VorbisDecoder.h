#pragma once
#include "Engine/Audio/WavDecoder.h"

#include <cstddef>
#include <span>

namespace Engine {

// True when the bytes begin an Ogg stream (its "OggS" capture pattern).
bool IsOgg(std::span<const std::byte> bytes);

// Decodes an Ogg Vorbis image to 16-bit PCM; more than two channels are averaged down to mono.
// The result's error says why when it holds no PCM.
WavDecodeResult DecodeVorbis(std::span<const std::byte> bytes);

} // namespace Engine
