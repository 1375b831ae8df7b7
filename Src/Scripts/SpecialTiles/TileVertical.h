#pragma once
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

namespace Velmora {

// Fires two arrows along z, carrying away every tile they pass.
class TileVertical : public SpecialTiles {
    ENGINE_COMPONENT(TileVertical)
public:
    // Towards positive z.
    Engine::Ref<Engine::Node> u;
    // Towards negative z.
    Engine::Ref<Engine::Node> d;
    // Seconds of the arrows' flight; 0 ends it at once.
    float speed = 0.0f;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
};

} // namespace Velmora
