#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Resources/Resource.h"

#include <filesystem>
#include <memory>

namespace Velmora::GameUtils {

// A sound clip packed with the application (a WAV file, or Ogg Vorbis for long music), loadable
// by path like any resource.
class AudioClipResource final : public Engine::Resource {
public:
    static constexpr const char* Extensions[] = {".wav", ".ogg"};
    // The loader's log lines name the kind "AudioClip".
    static constexpr const char* StaticTypeName() { return "AudioClip"; }

    explicit AudioClipResource(std::shared_ptr<const Engine::AudioClip> clip) : clip_(std::move(clip)) {}
    static std::shared_ptr<AudioClipResource> LoadFromFile(const std::filesystem::path& file);

    const std::shared_ptr<const Engine::AudioClip>& Clip() const { return clip_; }

private:
    std::shared_ptr<const Engine::AudioClip> clip_;
};

} // namespace Velmora::GameUtils
