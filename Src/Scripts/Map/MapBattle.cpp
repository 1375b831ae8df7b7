#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void Map::StartFight() {
    if (PLAYER) PLAYER->StartFight();
    for (const auto& enemy : enemies)
        if (enemy) enemy->Fight();
}

void Map::CheckWinOrLose() {
    // Copies: the state change runs listeners that may touch the lists.
    if (enemies.empty()) {
        if (GAME) GAME->Win();
        if (!PLAYER) return;
        const std::vector<Engine::Ref<Monster>> survivors = PLAYER->playerTeam;
        for (const auto& unit : survivors)
            if (unit) unit->Stop();
        return;
    }
    if (!PLAYER || !PLAYER->playerTeam.empty()) return;
    if (GAME) GAME->Lose();
    const std::vector<Engine::Ref<Monster>> survivors = enemies;
    for (const auto& unit : survivors)
        if (unit) unit->Stop();
}

} // namespace Velmora
