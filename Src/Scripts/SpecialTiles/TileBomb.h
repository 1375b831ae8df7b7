#pragma once
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

namespace Velmora {

// Clears the tiles around it on its own layer after a one-second fuse.
class TileBomb : public SpecialTiles {
    ENGINE_COMPONENT(TileBomb)
public:
    // The visible bomb, gone in the blast.
    Engine::Ref<Engine::Node> bomb;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
};

} // namespace Velmora
