/*
 * Deals the board, answers questions about the tiles left, and closes the tile phase. Awake splits
 * the child tiles into mahjongs and mahjongSpecials, then gathers the enemy team. The lookups and
 * RemoveMahjong work on mahjongs alone, so special tiles never count as tiles left.
 * EndMahjongPhase clears both lists' tiles and schedules StartFight, which reads the enemies
 * gathered in Awake.
 */
#include "Src/Scripts/Map/Map.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace Velmora {

void Map::Fields(Engine::FieldIO& io) {
    io("monsters", monsters);
    io("strangeTiles", strangeTiles);
    io("enemiesParent", enemiesParent);
}

void Map::Awake() {
    VLBehaviour::Awake();
    RandomizeMahjong(false);
    // Without a parent the enemy list stays empty, which StartFight settles at once as a win.
    if (!enemiesParent) return;
    for (Monster* enemy : enemiesParent->GetComponentsInChildren<Monster>()) {
        enemies.emplace_back(enemy);
        enemy->isEnemy = true;
    }
}

void Map::RandomizeMahjong(bool /*spriteRendererSet*/) {
    std::vector<Mahjong*> tiles = GetNode()->GetComponentsInChildren<Mahjong>();
    const int n = static_cast<int>(tiles.size());
    if (n == 0) return;
    if (monsters.empty())
        Engine::Log::Error("board \"" + GetNode()->Name() + "\" has no dinosaur kinds to deal");
    // The draws are compared with p + 1, so a draw of 0 makes no special tile and the last tile
    // is never special. A board without special tile kinds deals none.
    const int a = Engine::Random::Range(0, n);
    const int b = Engine::Random::Range(0, n);
    for (int p = 0; p < n; ++p) {
        Mahjong* tile = tiles[p];
        if (!monsters.empty())
            tile->monster = monsters[Engine::Random::Range(0, static_cast<int>(monsters.size()))];
        // With 10 tiles, draws of 4 and 0 make only tile 3 special; two equal draws also make just
        // one.
        if ((p == a - 1 || p == b - 1) && !strangeTiles.empty()) {
            tile->tile = strangeTiles[Engine::Random::Range(0, static_cast<int>(strangeTiles.size()))];
            mahjongSpecials.emplace_back(tile);
        } else {
            mahjongs.emplace_back(tile);
        }
        // Init comes last because the picture depends on the monster and special tile assigned
        // above.
        tile->Init();
    }
}

// Sprites match by pointer, so alike tiles must share one Sprite object. Returns null when no free
// tile matches.
Mahjong* Map::FoundTypeMonsterInMap(const std::shared_ptr<Engine::Sprite>& iconMonster) const {
    for (const auto& mahjong : mahjongs)
        if (mahjong && !mahjong->isLock && !mahjong->isSelected && mahjong->Picture() == iconMonster)
            return mahjong.Get();
    return nullptr;
}

// Tests each reference instead of the list's size, because cleared tiles leave their entries
// behind.
bool Map::TilesLeft() const {
    return std::any_of(mahjongs.begin(), mahjongs.end(),
                       [](const Engine::Ref<Mahjong>& m) { return static_cast<bool>(m); });
}

// The pointer is only compared, never dereferenced; erasing keeps the others in dealing order.
void Map::RemoveMahjong(const Mahjong* mahjong) {
    auto it =
        std::find_if(mahjongs.begin(), mahjongs.end(), [&](const auto& m) { return m.Raw() == mahjong; });
    if (it != mahjongs.end()) mahjongs.erase(it);
}

void Map::EndMahjongPhase() {
    ++_tilePhaseEndings;
    const glm::vec3 origin = GetNode()->Position();
    // One channel for every board's closing pops: a key per board made a channel per level,
    // kept for the whole session.
    const std::string popKey = "BoardCleared";
    auto clear = [&](const Engine::Ref<Mahjong>& mahjong) {
        if (!mahjong) return;
        Engine::Node* node = mahjong->GetNode();
        // A tile 1.5 units from the origin starts after 0.5 seconds.
        const float delay = glm::distance(node->Position(), origin) / 3.0f;
        Engine::Tweens::Move(node, node->Position() + 0.25f * glm::vec3(0, 1, 0), 0.175f)
            .SetDelay(delay)
            .SetLoops(2, Engine::LoopType::Yoyo);
        InvokeCallback(delay, [popKey] { Feedback::PlayEffectVaried("Pop", popKey); });
        Engine::Ref<Engine::Node> tileNode(node);
        Engine::Tweens::Scale(node, 0.01f, 0.25f)
            .SetDelay(delay)
            .SetEase(Engine::Ease::OutQuart)
            .OnComplete([tileNode] {
                if (tileNode) tileNode->GetWorld()->Destroy(tileNode.Get());
            });
    };
    for (const auto& mahjong : mahjongs)
        clear(mahjong);
    for (const auto& mahjong : mahjongSpecials)
        clear(mahjong);
    if (PLAYER) PLAYER->ResetAll();
    // Tiles within 5.25 units are gone by then: 1.75 seconds of delay plus 0.25 of shrinking.
    // MenuGame::LeaveLevel stops the map's sequences so that this call does not outlive the level.
    InvokeCallback(FightDelay, [this] { StartFight(); });
}

} // namespace Velmora
