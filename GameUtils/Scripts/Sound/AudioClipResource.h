#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Resources/Resource.h"

#include <filesystem>
#include <memory>

namespace Velmora::GameUtils {

// A sound clip packed with the application (a WAV file, or Ogg Vorbis for long music), loadable
// by path like any resource. Its samples are read when the clip is first asked for (its first
// play), so the clips a run never plays cost no memory and no start-up time.
class AudioClipResource final : public Engine::Resource {
public:
    static constexpr const char* Extensions[] = {".wav", ".ogg"};
    // The loader's log lines name the kind "AudioClip".
    static constexpr const char* StaticTypeName() { return "AudioClip"; }

    explicit AudioClipResource(std::shared_ptr<const Engine::AudioClip> clip) : clip_(std::move(clip)) {}
    static std::shared_ptr<AudioClipResource> LoadFromFile(const std::filesystem::path& file);

    // The samples, read on the first call; null (logged once) when they cannot be read.
    const std::shared_ptr<const Engine::AudioClip>& Clip() const;

private:
    explicit AudioClipResource(std::filesystem::path file) : file_(std::move(file)) {}

    mutable std::shared_ptr<const Engine::AudioClip> clip_;
    mutable std::filesystem::path file_; // set until the samples are read
};

} // namespace Velmora::GameUtils
