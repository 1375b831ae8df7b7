#include "Src/Scripts/SpecialTiles/TileBomb.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"
#include "Engine/World.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"

namespace Velmora {

void TileBomb::Fields(Engine::FieldIO& io) {
    SpecialTiles::Fields(io);
    io("bomb", bomb);
}

void TileBomb::Start() {
    if (GAME) _board = GAME->map;
    DoRed(GetNode()->GetComponentInChildren<Engine::MeshRenderer>(), bomb.Get());
}

void TileBomb::Update() {
    // The spent bomb stays until its board is replaced.
    if (_board.Raw() && !_board) GetWorld()->Destroy(GetNode());
}

} // namespace Velmora
