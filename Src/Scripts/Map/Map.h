#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Velmora {

class Monster;
class Mahjong;
class SpecialTiles;

// One level's board: deals a dinosaur to every tile and up to two special tiles when built,
// holds the tiles still on the board and the enemy team, and clears the rest at the end of the
// tile phase.
class Map : public VLBehaviour {
    ENGINE_COMPONENT(Map)
public:
    std::vector<Engine::Ref<Monster>> monsters;
    // The special tile kinds that may be dealt; none deals no special tile.
    std::vector<Engine::Ref<SpecialTiles>> strangeTiles;
    Engine::Ref<Engine::Node> enemiesParent;
    std::vector<Engine::Ref<Monster>> enemies;
    // Ordinary tiles still on the board, in dealing order.
    std::vector<Engine::Ref<Mahjong>> mahjongs;
    // Tiles carrying a special tile, in dealing order (entries may refer to destroyed tiles).
    std::vector<Engine::Ref<Mahjong>> mahjongSpecials;

    void Fields(Engine::FieldIO& io) override;
    // Registration, the deal, then the enemy team.
    void Awake() override;

    // The deal; the argument is not used.
    void RandomizeMahjong(bool spriteRendererSet);
    // First tile of mahjongs, in dealing order, that is free, not selected and shows iconMonster.
    Mahjong* FoundTypeMonsterInMap(const std::shared_ptr<Engine::Sprite>& iconMonster) const;
    // Clears the remaining tiles in a wave spreading from the board's origin, hides the
    // player's swap and destroy controls, and starts the battle FightDelay seconds later.
    void EndMahjongPhase();
    // The battle: the player's team, then every enemy in list order, start fighting.
    void StartFight();
    // The battle's end check, after each death: no enemy left wins the level, else no player
    // unit left loses it; the surviving side stops. Only while this board's battle runs.
    void CheckWinOrLose();
    // How often the tile phase of this board has ended (at most once).
    int TilePhaseEndings() const { return _tilePhaseEndings; }
    // Seconds from the end of the tile phase to the battle.
    static constexpr float FightDelay = 2.0f;
    // Some ordinary tile is still on the board.
    bool TilesLeft() const;
    // Removes a tile from mahjongs (no-op when absent).
    void RemoveMahjong(const Mahjong* mahjong);

private:
    enum class BattleState { NotStarted, Fighting, Over };
    BattleState _battle = BattleState::NotStarted;
    int _tilePhaseEndings = 0;
};

} // namespace Velmora
