#include "Engine/UI/Button.h"
#include "Src/Scripts/Player/Player.h"
#include "Tests/Game/SpecialTiles/SpecialBoard.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

struct Touched {
    const char* kind;
    std::vector<std::string> cleared, kept;
};

void PrintTo(const Touched& t, std::ostream* os) {
    *os << t.kind;
}

// A special tile touched during play: the player's side hands it to its effect, the tile goes
// and its dinosaur is never placed.
class SpecialTilesTouchTest : public Testing::SpecialBoard, public ::testing::WithParamInterface<Touched> {
protected:
    void SetUp() override {
        SpecialBoard::SetUp();
        Load("TouchBoard");
        player = root->GetComponentInChildren<Velmora::Player>();
        ASSERT_EQ(Velmora::VLBehaviour::PLAYER.Get(), player);
        Velmora::Mahjong* special = TileNamed("Special");
        special->tile = Kind(GetParam().kind);
        special->Init();
        map->RemoveMahjong(special);
        map->mahjongSpecials.emplace_back(special);
        game->state(Velmora::States::Playing);
        h.Frames(2); // every tile is uncovered: the first physics step frees them
    }
    static void Touch(Velmora::Mahjong* tile) {
        ASSERT_FALSE(tile->isLock);
        tile->bSelect->Press();
    }
    int OnPlaces() const {
        int n = 0;
        for (const auto& place : player->places)
            n += static_cast<int>(place->ChildCount());
        return n;
    }

    Testing::LogCapture log; // the store-less run logs its unsaved team
    Velmora::Player* player = nullptr;
};

TEST_P(SpecialTilesTouchTest, TouchedSpecialTileClearsItsNeighboursButNotATileAlreadyTaken) {
    // Taken lies in reach of the bomb and the row; it is sent to a place just before the special
    // tile is touched.
    const Touched& touched = GetParam();
    auto cleared = Refs(touched.cleared);
    auto kept = Refs(touched.kept);
    Velmora::Mahjong* taken = TileNamed("Taken");
    Touch(taken);
    ASSERT_EQ(OnPlaces(), 1);
    Engine::Ref<Engine::Node> special = Named("Special");
    Touch(special->GetComponent<Velmora::Mahjong>());
    EXPECT_EQ(player->specialSelection, Velmora::Player::SelectionNormal);
    EXPECT_TRUE(player->mahSpecialSelections.empty());

    h.Seconds(2.5);
    EXPECT_FALSE(special);
    for (size_t i = 0; i < cleared.size(); ++i)
        EXPECT_FALSE(cleared[i]) << touched.cleared[i];
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i] && OnBoard(kept[i].Get())) << touched.kept[i];
    ASSERT_TRUE(map->mahjongSpecials.size() == 1 && !map->mahjongSpecials[0]);
    Engine::Node* takenNode = player->places[0]->Find("Taken");
    ASSERT_TRUE(takenNode) << "the taken tile is still on its place";
    EXPECT_FALSE(takenNode->GetComponent<Velmora::Mahjong>()->dead);
    EXPECT_EQ(OnPlaces(), 1) << "the special tile's own dinosaur is never placed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialTilesTouchTest,
    ::testing::Values(Touched{"SpecialTiles/Bomb", {"Beside", "Behind"}, {"Far", "Across"}},
                      Touched{"SpecialTiles/Row", {"Beside", "Far"}, {"Behind", "Across"}},
                      Touched{"SpecialTiles/Column", {"Behind", "Across"}, {"Beside", "Far"}}),
    [](const auto& info) { return std::string(info.param.kind).substr(13); });

} // namespace
