/*
 * Scales the effect node to 0.3, then sends r 14 units along +x and l 14 along -x; speed is a
 * duration, so larger is slower.
 */
#include "Src/Scripts/SpecialTiles/TileHorizontal.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"

namespace Velmora {

void TileHorizontal::Fields(Engine::FieldIO& io) {
    SpecialTiles::Fields(io);
    io("l", l);
    io("r", r);
    io("speed", speed);
}

void TileHorizontal::Start() {
    GetNode()->SetLocalScale(glm::vec3(EffectScale));
    DoMove(r.Get(), l.Get(), speed, glm::vec3(FlightDistance, 0, 0));
}

} // namespace Velmora
