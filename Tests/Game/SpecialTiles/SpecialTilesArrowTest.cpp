/*
 * Sends the arrows of the row and column special tiles over a fixture board and checks which tiles
 * they take. The parameterised test calls a copy of the kind's template on the Origin node, looks
 * at the board late in the flight, when caught tiles hang under the arrows, and again after the
 * effect has gone with them. A separate test covers a flight of zero seconds and reads where its
 * arrows ended.
 */
#include "Engine/Component.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/FieldIO.h"
#include "Src/Scripts/SpecialTiles/ArrowCatch.h"
#include "Src/Scripts/SpecialTiles/TileHorizontal.h"
#include "Src/Scripts/SpecialTiles/TileVertical.h"
#include "Tests/Game/SpecialTiles/SpecialBoard.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Testing::SpecialBoard;

// Remembers where its node was when it went.
class LastPlace : public Engine::Component {
    ENGINE_COMPONENT(LastPlace)
public:
    // Static, because the components are gone by the time the test reads the positions; a test
    // clears it before use.
    static inline std::vector<glm::vec3> seen;
    void OnDestroy() override { seen.push_back(GetNode()->Position()); }
};

struct Flight {
    const char* kind;
    // A duration in seconds, not a velocity: a smaller number makes faster arrows.
    float speed;
    // Names the tiles that must go; the test expects all others in AllTiles to stay.
    std::vector<std::string> caught;
};

// GoogleTest finds this by its name and uses it to describe the parameter in its messages.
void PrintTo(const Flight& f, std::ostream* os) {
    *os << f.kind << " over " << f.speed << " s";
}

const std::vector<std::string> AllTiles = {"RowW",  "RowE",    "RowFar",   "Special", "ColN",
                                           "ColS",  "ColHalf", "ColNext",  "Off",     "Upper",
                                           "Lower", "Placed",  "PlacedCol"};

class SpecialTilesArrowTest : public SpecialBoard, public ::testing::WithParamInterface<Flight> {
protected:
    void SetUp() override {
        SpecialBoard::SetUp();
        Load("CrossBoard");
        // A board tile that carries a special tile is listed apart from the others.
        Velmora::Mahjong* special = TileNamed("Special");
        special->tile = Kind("SpecialTiles/Bomb");
        special->Init();
        // Moved from one list to the other, so the tile is never in both.
        map->RemoveMahjong(special);
        map->mahjongSpecials.emplace_back(special);
        h.Frames(1);
    }

    // The kind's template with its flight time changed, so the shared template stays as it is.
    Velmora::SpecialTiles* WithSpeed(const std::string& path, float speed) {
        copy = Engine::Templates::Copy(*Engine::Resources::LoadTemplate(path));
        // A template carries one of the two kinds; the lookup for the other gives null and is
        // skipped.
        if (auto* row = copy->GetComponent<Velmora::TileHorizontal>()) row->speed = speed;
        if (auto* column = copy->GetComponent<Velmora::TileVertical>()) column->speed = speed;
        return copy->GetComponent<Velmora::SpecialTiles>();
    }

    // Owns the copy that WithSpeed returns a pointer into, and whose name the test uses to find
    // the effect; another WithSpeed call would destroy it.
    std::unique_ptr<Engine::Node> copy;
};

TEST_P(SpecialTilesArrowTest, ArrowsCarryAwayTheirLineOnTheirLayerAndNothingElse) {
    const Flight& flight = GetParam();
    std::vector<std::string> kept;
    for (const auto& name : AllTiles)
        if (std::find(flight.caught.begin(), flight.caught.end(), name) == flight.caught.end())
            kept.push_back(name);
    // Taken before the call, since caught tiles move from the board to the arrows; the handles
    // also tell later whether a tile was destroyed.
    auto caught = Refs(flight.caught);
    auto stay = Refs(kept);
    Engine::Ref<Engine::Node> post = Named("Post");

    WithSpeed(flight.kind, flight.speed)->Call(Named("Origin"));
    Engine::Ref<Engine::Node> effect = EffectNamed(copy->Name());
    ASSERT_TRUE(effect);
    h.Seconds(flight.speed * 0.8);
    ASSERT_TRUE(effect) << "still flying";
    EXPECT_FLOAT_EQ(effect->LocalScale().x, 0.3f);
    for (size_t i = 0; i < caught.size(); ++i) {
        ASSERT_TRUE(caught[i]) << flight.caught[i];
        auto* tile = caught[i]->GetComponent<Velmora::Mahjong>();
        // A caught tile still exists while it rides, so it must already be out of play: dead,
        // locked and off the board's list.
        EXPECT_TRUE(tile->dead && tile->isLock) << flight.caught[i];
        EXPECT_TRUE(caught[i]->Parent()->GetComponent<Velmora::ArrowCatch>())
            << flight.caught[i] << " rides an arrow";
        EXPECT_FALSE(OnBoard(caught[i].Get())) << flight.caught[i];
    }
    for (size_t i = 0; i < stay.size(); ++i) {
        ASSERT_TRUE(stay[i]) << kept[i];
        EXPECT_EQ(stay[i]->Parent(), board) << kept[i];
        EXPECT_FALSE(stay[i]->GetComponent<Velmora::Mahjong>()->dead) << kept[i];
    }
    EXPECT_EQ(post->Parent(), board) << "only tiles are caught";

    // Together with the first wait this is the whole flight plus 0.1 s: 1.1 s for a flight of 1 s,
    // 0.2 s for one of 0.1 s.
    h.Seconds(flight.speed * 0.2 + 0.1);
    EXPECT_FALSE(effect);
    for (size_t i = 0; i < caught.size(); ++i)
        EXPECT_FALSE(caught[i]) << flight.caught[i] << " goes with the effect";
    for (size_t i = 0; i < stay.size(); ++i)
        EXPECT_TRUE(stay[i]) << kept[i];
    // Caught tiles were taken off this list, so no empty handle may remain in it, unlike in
    // mahjongSpecials below.
    for (const auto& m : map->mahjongs)
        EXPECT_TRUE(m);
    ASSERT_EQ(map->mahjongSpecials.size(), 1u);
    const bool specialCaught =
        std::find(flight.caught.begin(), flight.caught.end(), "Special") != flight.caught.end();
    // The list keeps its one entry either way: empty after a row, which catches Special, and live
    // after a column, which does not.
    EXPECT_EQ(static_cast<bool>(map->mahjongSpecials[0]), !specialCaught)
        << "a caught special tile leaves only a dead entry behind";
}

// Each kind flies slowly and fast with the same expected tiles, so the catch must not depend on
// speed.
INSTANTIATE_TEST_SUITE_P(
    Flights, SpecialTilesArrowTest,
    ::testing::Values(Flight{"SpecialTiles/Row", 1.0f, {"RowW", "RowE", "RowFar", "Special"}},
                      // 14 units in 0.1 s: several tiles' widths per physics step.
                      Flight{"SpecialTiles/Row", 0.1f, {"RowW", "RowE", "RowFar", "Special"}},
                      Flight{"SpecialTiles/Column", 1.0f, {"ColN", "ColS", "ColHalf"}},
                      Flight{"SpecialTiles/Column", 0.1f, {"ColN", "ColS", "ColHalf"}}));

class SpecialTilesFlightTest : public SpecialBoard {};

TEST_F(SpecialTilesFlightTest, ColumnAtItsDefaultSpeedEndsItsFlightAtOnce) {
    Engine::ComponentRegistry::Register<LastPlace>();
    LastPlace::seen.clear();
    Load("CrossBoard");
    h.Frames(1);
    auto column = Engine::Templates::Copy(*Engine::Resources::LoadTemplate("SpecialTiles/Column"));
    auto* kind = column->GetComponent<Velmora::TileVertical>();
    // A fresh component supplies the default, whatever value the template itself holds.
    const Velmora::TileVertical defaults;
    kind->speed = defaults.speed;
    ASSERT_EQ(kind->speed, 0.0f);
    // The effect's arrows carry these recorders over from the copy. The copy itself lives until
    // the test ends, so the two positions counted below come from the effect alone.
    kind->u->AddComponent<LastPlace>();
    kind->d->AddComponent<LastPlace>();

    kind->Call(Named("Origin"));
    Engine::Ref<Engine::Node> effect = EffectNamed("Column");
    ASSERT_TRUE(effect);
    h.Frames(2);
    EXPECT_FALSE(effect);
    ASSERT_EQ(LastPlace::seen.size(), 2u);
    // Sorted by z, so the checks don't depend on which arrow was destroyed first.
    std::sort(LastPlace::seen.begin(), LastPlace::seen.end(), [](auto& a, auto& b) { return a.z < b.z; });
    // Even without flying time, both arrows must reach their ends, 14 units either way along z,
    // before they go.
    EXPECT_NEAR(LastPlace::seen[0].z, -14.0f, 1e-4f);
    EXPECT_NEAR(LastPlace::seen[1].z, 14.0f, 1e-4f);
    EXPECT_NEAR(LastPlace::seen[1].x, 0.0f, 1e-4f);
}

} // namespace
