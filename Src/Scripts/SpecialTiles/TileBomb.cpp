#include "Src/Scripts/SpecialTiles/TileBomb.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"

namespace Velmora {

void TileBomb::Fields(Engine::FieldIO& io) {
    SpecialTiles::Fields(io);
    io("bomb", bomb);
}

void TileBomb::Start() {
    // The spent bomb stays on its board (its effect node is a child of it) until the board goes.
    DoRed(GetNode()->GetComponentInChildren<Engine::MeshRenderer>(), bomb.Get());
}

} // namespace Velmora
