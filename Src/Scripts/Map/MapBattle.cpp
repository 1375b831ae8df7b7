#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void Map::StartFight() {
    _battle = BattleState::Fighting;
    if (PLAYER) PLAYER->StartFight();
    for (const auto& enemy : enemies)
        if (enemy) enemy->Fight();
    // A side with no unit at all (no dinosaur was made) has lost before any death could say so.
    if (enemies.empty() || (PLAYER && PLAYER->playerTeam.empty())) CheckWinOrLose();
}

void Map::CheckWinOrLose() {
    // Only this board's own battle decides: a unit of a board that is gone, dying while the
    // next one is built, reaches a board whose battle has not started.
    if (_battle != BattleState::Fighting) return;
    // Copies: the state change runs listeners that may touch the lists.
    if (enemies.empty()) {
        _battle = BattleState::Over;
        if (GAME) GAME->Win();
        if (!PLAYER) return;
        const std::vector<Engine::Ref<Monster>> survivors = PLAYER->playerTeam;
        for (const auto& unit : survivors)
            if (unit) unit->Stop();
        return;
    }
    if (!PLAYER || !PLAYER->playerTeam.empty()) return;
    _battle = BattleState::Over;
    if (GAME) GAME->Lose();
    const std::vector<Engine::Ref<Monster>> survivors = enemies;
    for (const auto& unit : survivors)
        if (unit) unit->Stop();
}

} // namespace Velmora
