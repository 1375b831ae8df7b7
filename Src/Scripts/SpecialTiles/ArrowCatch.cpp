#include "Src/Scripts/SpecialTiles/ArrowCatch.h"

#include "Engine/Node.h"
#include "Engine/Physics/Collider.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void ArrowCatch::OnTriggerEnter(Engine::Collider& other) {
    Engine::Node* caught = other.GetNode();
    if (!caught->CompareTag("Mahjong")) return;
    // Travels on with the arrow and goes with the effect node when the flight ends.
    caught->SetParent(GetNode());
    auto* mahjong = caught->GetComponent<Mahjong>();
    if (!mahjong) return;
    mahjong->dead = true;
    mahjong->Lock();
    if (GAME && GAME->map) GAME->map->RemoveMahjong(mahjong);
    // The catch may have taken the last tiles the places were waiting for.
    if (PLAYER) PLAYER->CheckEnd();
}

} // namespace Velmora
