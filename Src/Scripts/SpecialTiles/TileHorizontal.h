#pragma once
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

namespace Velmora {

// Fires two arrows along x, carrying away every tile they pass.
class TileHorizontal : public SpecialTiles {
    ENGINE_COMPONENT(TileHorizontal)
public:
    // Towards negative x.
    Engine::Ref<Engine::Node> l;
    // Towards positive x.
    Engine::Ref<Engine::Node> r;
    // Seconds of the arrows' flight.
    float speed = 1.0f;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
};

} // namespace Velmora
