#include "Engine/Render/Texture.h"
#include "Engine/Tween/Tweens.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Src/Scripts/SwapPlaces.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::Mahjong;
using Velmora::Map;

class BoardTest : public Testing::GameScene {
protected:
    // The seven-tile board in a row, dealt on its own (no level around it).
    Map* Deal(uint32_t seed) {
        Engine::Random::Seed(seed);
        Engine::Node* node = h.world.Instantiate(*Engine::Resources::LoadTemplate("Boards/Dealt"));
        return node->GetComponent<Map>();
    }
    static bool Contains(const std::vector<Engine::Ref<Mahjong>>& list, const Mahjong* m) {
        for (const auto& entry : list)
            if (entry.Get() == m) return true;
        return false;
    }
};

TEST_F(BoardTest, DealGivesEveryTileAKindAndMakesTheTilesAtTheDrawsMinusOneSpecial) {
    // Forty seeds, and the first seed whose two draws are both 0 (no special tile at all).
    std::vector<uint32_t> seeds;
    for (uint32_t seed = 1; seed <= 40; ++seed)
        seeds.push_back(seed);
    for (uint32_t seed = 41;; ++seed) {
        Engine::Random::Seed(seed);
        const int a = Engine::Random::Range(0, 7);
        if (a == 0 && Engine::Random::Range(0, 7) == 0) {
            seeds.push_back(seed);
            break;
        }
    }
    int boardsWithSpecials[3] = {0, 0, 0};
    for (uint32_t seed : seeds) {
        Engine::Random::Seed(seed);
        const int a = Engine::Random::Range(0, 7);
        const int b = Engine::Random::Range(0, 7);
        Map* map = Deal(seed);
        auto tiles = map->GetNode()->GetComponentsInChildren<Mahjong>();
        ASSERT_EQ(tiles.size(), 7u);
        int specials = 0;
        for (int p = 0; p < 7; ++p) {
            Mahjong* m = tiles[p];
            const bool special = p == a - 1 || p == b - 1;
            specials += special;
            ASSERT_TRUE(m->monster) << "seed " << seed << " tile " << p;
            EXPECT_TRUE(m->monster->id == 1 || m->monster->id == 3);
            EXPECT_EQ(static_cast<bool>(m->tile), special) << "seed " << seed << " tile " << p;
            EXPECT_EQ(Contains(map->mahjongSpecials, m), special);
            EXPECT_EQ(Contains(map->mahjongs, m), !special);
            EXPECT_EQ(m->Picture(), special ? m->tile->tileSprite : m->monster->monsterIcon);
        }
        EXPECT_FALSE(tiles.back()->tile) << "the last tile is never special (seed " << seed << ")";
        ++boardsWithSpecials[specials];
        h.world.DestroyImmediate(map->GetNode());
    }
    // The seeds cover boards with none, one and two special tiles.
    EXPECT_GT(boardsWithSpecials[0], 0);
    EXPECT_GT(boardsWithSpecials[1], 0);
    EXPECT_GT(boardsWithSpecials[2], 0);
}

TEST_F(BoardTest, EnemyTeamIsEveryActiveMonsterUnderTheEnemiesNode) {
    Map* map = Deal(3);
    ASSERT_EQ(map->enemies.size(), 2u);
    EXPECT_EQ(map->enemies[0]->GetNode()->Name(), "E0");
    EXPECT_EQ(map->enemies[1]->GetNode()->Name(), "E2");
    for (const auto& e : map->enemies)
        EXPECT_TRUE(e->isEnemy);
    // Enemies never mark their kind as met.
    h.Frames(1);
    EXPECT_FALSE(Velmora::ADataManager::GetBool(Velmora::StoreKeys::Collected(3), false));
}

TEST_F(BoardTest, FoundTypeMonsterInMapTakesTheEarliestFreeUnselectedOrdinaryTile) {
    Map* map = Deal(5);
    h.Frames(2); // one row: every tile unlocks
    auto tiles = map->GetNode()->GetComponentsInChildren<Mahjong>();
    Velmora::Monster* raptor = Kind(1);
    Velmora::Monster* trike = Kind(3);
    // Rebuild the lists by hand: tiles 0..5 ordinary, tile 6 special, all showing kind 1 but 5.
    map->mahjongs.clear();
    map->mahjongSpecials.clear();
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i]->tile = nullptr;
        tiles[i]->monster = i == 5 ? trike : raptor;
        tiles[i]->Init();
        (i == 6 ? map->mahjongSpecials : map->mahjongs).emplace_back(tiles[i]);
    }
    tiles[0]->Lock();
    tiles[1]->isSelected = true;
    EXPECT_EQ(map->FoundTypeMonsterInMap(raptor->monsterIcon), tiles[2]);
    EXPECT_EQ(map->FoundTypeMonsterInMap(trike->monsterIcon), tiles[5]);
    for (int i : {2, 3, 4})
        tiles[i]->isSelected = true;
    EXPECT_EQ(map->FoundTypeMonsterInMap(raptor->monsterIcon), nullptr) << "the special tile never counts";
}

TEST_F(BoardTest, ClearingSpreadsFromTheOriginAndSkipsDestroyedTiles) {
    Play(1); // Map0: T1 at the board's origin, T0 and T2 1.1 away
    Engine::Ref<Engine::Node> t0 = tile("T0")->GetNode(), t1 = tile("T1")->GetNode(),
                              t2 = tile("T2")->GetNode();
    // A special tile destroyed by its own touch stays listed and must be skipped.
    map()->mahjongSpecials.emplace_back(tile("T2"));
    map()->RemoveMahjong(tile("T2"));
    h.world.Destroy(t2.Get());
    h.Frames(1);
    player()->swapPlaces[1]->GetNode()->SetActive(true);

    map()->EndMahjongPhase();
    EXPECT_FALSE(player()->swapPlaces[1]->GetNode()->ActiveSelf());
    h.Seconds(0.2);
    EXPECT_LT(t1->LocalScale().x, 0.5f) << "the tile at the origin pops at once";
    EXPECT_NEAR(t0->LocalScale().x, 1.0f, 1e-6f);
    EXPECT_NEAR(t0->Position().y, 0.0f, 1e-6f);
    h.Seconds(0.3); // T0 starts at 1.1 / 3 s: a hop up while it shrinks
    EXPECT_FALSE(t1);
    EXPECT_GT(t0->Position().y, 0.01f);
    EXPECT_LT(t0->LocalScale().x, 1.0f);
    h.Seconds(0.3);
    EXPECT_FALSE(t0);
    EXPECT_EQ(Engine::Tweens::Count(), 0);
}

} // namespace
