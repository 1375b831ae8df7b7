/*
 * Passes the source and time through FieldIO and runs the destroy callbacks on destruction.
 */
#include "GameUtils/Scripts/Sound/SoundElement.h"

#include "Engine/FieldIO.h"

namespace Velmora::GameUtils {

void SoundElement::Fields(Engine::FieldIO& io) {
    io("audioSource", audioSource);
    io("time", time);
}

void SoundElement::OnDestroy() {
    // Moved out first, so a callback that touches the list cannot disturb this loop.
    auto actions = std::move(onDestroyAction);
    for (auto& action : actions)
        if (action) action();
}

} // namespace Velmora::GameUtils
