#include "GameUtils/Scripts/Sound/AudioClipResource.h"

namespace Velmora::GameUtils {

std::shared_ptr<AudioClipResource> AudioClipResource::LoadFromFile(const std::filesystem::path& file) {
    auto clip = Engine::AudioClip::Load(file);
    return clip ? std::make_shared<AudioClipResource>(std::move(clip)) : nullptr;
}

} // namespace Velmora::GameUtils
