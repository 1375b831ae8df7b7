#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

// Keeps a screen canvas usable whichever way the screen is held: its layout, made for a
// portrait phone, scales by the screen's width in portrait and by its height in landscape, so
// nothing falls off a wide window. Follows window resizes.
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
