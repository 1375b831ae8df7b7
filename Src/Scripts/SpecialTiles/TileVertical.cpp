/*
 * Scales the effect node to 0.3, then sends u 14 units along +z and d 14 along -z, both within
 * speed seconds.
 */
#include "Src/Scripts/SpecialTiles/TileVertical.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"

namespace Velmora {

void TileVertical::Fields(Engine::FieldIO& io) {
    SpecialTiles::Fields(io);
    io("u", u);
    io("d", d);
    io("speed", speed);
}

void TileVertical::Start() {
    GetNode()->SetLocalScale(glm::vec3(EffectScale));
    DoMove(u.Get(), d.Get(), speed, glm::vec3(0, 0, FlightDistance));
}

} // namespace Velmora
