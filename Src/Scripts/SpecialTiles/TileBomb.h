#pragma once
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

namespace Velmora {

class Map;

// Clears the tiles around it on its own layer after a one-second fuse.
class TileBomb : public SpecialTiles {
    ENGINE_COMPONENT(TileBomb)
public:
    // The visible bomb, gone in the blast.
    Engine::Ref<Engine::Node> bomb;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
    void Update() override;

private:
    // The board the bomb went off on; the spent effect leaves with it.
    Engine::Ref<Map> _board;
};

} // namespace Velmora
