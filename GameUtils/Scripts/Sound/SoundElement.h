#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"
#include "GameUtils/Scripts/Sound/AudioSource.h"

#include <functional>
#include <vector>

namespace Velmora::GameUtils {

// One effect channel of the sound player: its source, the earliest game time at which it may
// play again, and callbacks run when its node is destroyed.
class SoundElement : public Engine::Component {
    ENGINE_COMPONENT(SoundElement)
public:
    Engine::Ref<AudioSource> audioSource;
    float time = 0;
    std::vector<std::function<void()>> onDestroyAction;

    void Fields(Engine::FieldIO& io) override;
    void OnDestroy() override;
};

} // namespace Velmora::GameUtils
