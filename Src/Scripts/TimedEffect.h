#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

// A short-lived effect (a hit, a death): from its first frame it grows to endScale times its
// size and fades out over lifetime seconds of game time, then removes its node.
class TimedEffect : public VLBehaviour {
    ENGINE_COMPONENT(TimedEffect)
public:
    float lifetime = 0.5f;
    float endScale = 1.5f;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
};

} // namespace Velmora
