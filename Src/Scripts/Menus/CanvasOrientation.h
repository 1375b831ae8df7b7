#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

// Keeps a screen canvas usable on any window: its layout, made for a tall portrait phone, scales
// by the screen's width on screens narrower than the reference (portraitMatch) and by its height
// on wider ones (landscapeMatch), so the whole layout always fits and no area falls off or into
// another. Follows window resizes.
class CanvasOrientation : public VLBehaviour {
    ENGINE_COMPONENT(CanvasOrientation)
public:
    float portraitMatch = 0.0f;
    float landscapeMatch = 1.0f;

    void Fields(Engine::FieldIO& io) override;
    void Start() override { Apply(); }
    void Update() override { Apply(); }

    void Apply();
};

} // namespace Velmora
