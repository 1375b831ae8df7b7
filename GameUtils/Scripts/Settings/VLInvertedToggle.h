#pragma once
#include "Engine/UI/Toggle.h"

namespace Velmora::GameUtils {

// A toggle whose check mark shows while it is off (a "muted" cross over a sound icon, say) and
// is clear while it is on.
class VLInvertedToggle : public Engine::Toggle {
    ENGINE_COMPONENT(VLInvertedToggle)
public:
    void Awake() override;
    void Start() override;

private:
    void Invert(bool isOn);
};

} // namespace Velmora::GameUtils
