/*
 * Hands the node's position and axes to the output device in LateUpdate, skipping the call when
 * nothing moved.
 */
#include "GameUtils/Scripts/Sound/SoundListener.h"

#include "Engine/Node.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"

namespace Velmora::GameUtils {

void SoundListener::LateUpdate() {
    Engine::Node* node = GetNode();
    Engine::AudioDevice& device = SoundOutput::Device();
    const Engine::AudioListener& current = device.Listener();
    Engine::AudioListener placed{node->Position(), node->Forward(), node->Up()};
    // The comparison is exact, so even a tiny move is sent.
    if (placed.position == current.position && placed.forward == current.forward && placed.up == current.up)
        return;
    device.SetListener(placed);
}

} // namespace Velmora::GameUtils
