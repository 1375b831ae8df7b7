#pragma once
#include "Engine/Component.h"
#include "GameUtils/Scripts/Sound/AudioClipResource.h"

#include <map>
#include <memory>
#include <string>

namespace Velmora::GameUtils {

// The sound player's clip tables, by clip name: every clip of "Sounds/Effects" and of
// "Sounds/Musics", found once when the component is created (each clip's samples are read at
// its first play).
class SoundResourcesManager : public Engine::Component {
    ENGINE_COMPONENT(SoundResourcesManager)
public:
    static constexpr const char* EffectsFolder = "Sounds/Effects";
    static constexpr const char* MusicsFolder = "Sounds/Musics";

    std::map<std::string, std::shared_ptr<AudioClipResource>> effects;
    std::map<std::string, std::shared_ptr<AudioClipResource>> musics;

    void Awake() override;
};

} // namespace Velmora::GameUtils
