#pragma once
#include "Engine/Component.h"

namespace Velmora::GameUtils {

// The ear of 3D sounds: put on the camera's node, it hands that node's world placement to
// SoundOutput's device every frame.
class SoundListener : public Engine::Component {
    ENGINE_COMPONENT(SoundListener)
public:
    void LateUpdate() override;
};

} // namespace Velmora::GameUtils
