/*
 * Holds a clip's path until Clip is first called, then loads it; a null result is kept, not
 * retried.
 */
#include "GameUtils/Scripts/Sound/AudioClipResource.h"

namespace Velmora::GameUtils {

std::shared_ptr<AudioClipResource> AudioClipResource::LoadFromFile(const std::filesystem::path& file) {
    // make_shared could not reach the private constructor.
    return std::shared_ptr<AudioClipResource>(new AudioClipResource(file));
}

const std::shared_ptr<const Engine::AudioClip>& AudioClipResource::Clip() const {
    if (!file_.empty()) {
        clip_ = Engine::AudioClip::Load(file_);
        file_.clear();
    }
    return clip_;
}

} // namespace Velmora::GameUtils
