/*
 * Checks the rules for places at two levels. The plain tests write PlaceContent records by hand
 * and pass them to PlaceForTile, CheckTilePhase and FusionPartner, which decide from those records
 * alone. The fixture tests play a level and check that ReadPlace and ReadPlaces turn the nodes
 * standing on a place into such records. The two halves meet in PlaceContent, so a change to its
 * counts touches both the reading and the decisions.
 */
#include "Src/Scripts/Player/Places.h"
#include "Engine/Render/Texture.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::Kind;
using Velmora::PlaceContent;

// Both sprites have equal contents. Kinds are shared pointers and compare by identity, so A and B
// differ only because they are separate objects.
const Kind A = std::make_shared<Engine::Sprite>(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
const Kind B = std::make_shared<Engine::Sprite>(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);

// The index is given and not taken from the position in the list, which lets a case leave a place
// out.
PlaceContent Empty(int i) {
    PlaceContent p;
    p.index = i;
    return p;
}
PlaceContent Tiles(int i, int n, Kind k) {
    PlaceContent p = Empty(i);
    p.tiles = n;
    p.kind = std::move(k);
    return p;
}
// A dinosaur carries the same kind as the tiles it came from; only the counts tell the two apart.
PlaceContent Dino(int i, Kind k) {
    PlaceContent p = Empty(i);
    p.dinosaurs = 1;
    p.kind = std::move(k);
    return p;
}

// The player's rules read as plain functions over what the places hold: no world, no frames.
TEST(PlaceRules, WhereATouchedTileGoes) {
    struct Case {
        const char* what;
        std::vector<PlaceContent> places;
        Kind kind;
        // The index stored in the chosen record, or -1 for none. In the last case the list starts
        // at place 1, so the answer is 2 although that record is at position 1.
        int expected;
    };
    const Case cases[] = {
        {"all empty: the first", {Empty(0), Empty(1)}, A, 0},
        {"a waiting place of its kind before an empty one", {Empty(0), Tiles(1, 2, A)}, A, 1},
        {"a place of another kind is passed over", {Tiles(0, 1, B), Empty(1)}, A, 1},
        {"a complete place takes no fourth", {Tiles(0, 3, A), Empty(1)}, A, 1},
        {"a dinosaur of its icon is no waiting place", {Dino(0, A), Empty(1)}, A, 1},
        {"nothing free", {Tiles(0, 1, B), Dino(1, A)}, A, -1},
        {"a missing place keeps the others' indices", {Tiles(1, 1, B), Empty(2)}, A, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Velmora::PlaceForTile(c.places, c.kind), c.expected) << c.what;
}

TEST(PlaceRules, WhetherTheTilePhaseIsOver) {
    struct Case {
        const char* what;
        std::vector<PlaceContent> places;
        bool tilesLeft;
        std::vector<Kind> onBoard; // kinds with a free tile
        bool over;
        // Index of the place whose match is hinted at, or -1 when there is no hint.
        int hint;
    };
    PlaceContent destroyed = Dino(1, B);
    // One dinosaur less one leaving makes nothing that stays, so this place counts as free before
    // its node is gone.
    destroyed.leaving = 1; // the destroy bonus took it this frame
    // Places are tried in order and the first that lets the phase go on settles the result. With A
    // free on the board, a waiting A before an empty place gives hint 0, while an empty place
    // before a waiting A gives none. With no tile left the phase is over, even if a place is
    // empty.
    const Case cases[] = {
        {"an empty place and tiles left", {Dino(0, A), Empty(1)}, true, {}, false, -1},
        {"a place emptied this frame is free", {Dino(0, A), destroyed}, true, {}, false, -1},
        {"an empty place but no tile left", {Empty(0), Dino(1, A)}, false, {}, true, -1},
        {"full, a waiting place with a free match: hinted",
         {Dino(0, A), Tiles(1, 2, B)},
         true,
         {B},
         false,
         1},
        {"full, no waiting place has a free match", {Tiles(0, 1, A), Tiles(1, 2, B)}, true, {}, true, -1},
        {"the first place that goes on decides", {Tiles(0, 1, A), Empty(1)}, true, {A}, false, 0},
        {"an empty place first: no hint", {Empty(0), Tiles(1, 1, A)}, true, {A}, false, -1},
        {"a complete place waits for nothing", {Tiles(0, 3, A)}, true, {A}, true, -1},
    };
    for (const auto& c : cases) {
        // Stands in for the look at the board: it says whether a free tile of the given kind
        // exists.
        const auto found = Velmora::CheckTilePhase(c.places, c.tilesLeft, [&](const Kind& k) {
            return std::find(c.onBoard.begin(), c.onBoard.end(), k) != c.onBoard.end();
        });
        EXPECT_EQ(found.over, c.over) << c.what;
        EXPECT_EQ(found.hint ? found.hint->index : -1, c.hint) << c.what;
    }
}

TEST(PlaceRules, WhichDinosaurANewOneFusesWith) {
    struct Case {
        const char* what;
        std::vector<PlaceContent> places;
        // Index of the new dinosaur's own place, which is left out of the search.
        int own;
        int expected;
    };
    PlaceContent twoOnOne = Dino(1, A);
    twoOnOne.dinosaurs = 2; // a fusion's jump already on its way there
    const Case cases[] = {
        {"a lone dinosaur of its kind", {Tiles(0, 1, A), Dino(1, B), Dino(2, A)}, 0, 2},
        {"never itself", {Dino(0, A)}, 0, -1},
        {"the first of two", {Dino(0, B), Dino(1, A), Dino(2, A)}, 0, 1},
        {"another kind", {Dino(0, A), Dino(1, B)}, 0, -1},
        {"a place with a fusion on its way is not alone", {Dino(0, A), twoOnOne}, 0, -1},
        {"tiles of its kind are no partner", {Dino(0, A), Tiles(1, 2, A)}, 0, -1},
    };
    for (const auto& c : cases) {
        // The kind sought comes from the argument and not from the record at own: in the third
        // case place 0 holds B, yet A is looked for and found on place 1.
        const PlaceContent* partner = Velmora::FusionPartner(c.places, A, c.own);
        EXPECT_EQ(partner ? partner->index : -1, c.expected) << c.what;
    }
}

// The one reading of the scene: a node being destroyed holds its place until its frame ends;
// the player's motions tell a fusion's jump apart.
class PlaceReading : public Testing::GameScene {};

TEST_F(PlaceReading, CountsWhatStandsUntilItsFrameEnds) {
    Play(1);
    Deal({"T0", "T1", "T2"}, {1, 1, 3});
    Touch("T0");
    Touch("T1");
    Touch("T2");
    // Leaves time for the tiles to land. Two alike tiles do not merge, so they are still waiting
    // on place 0.
    h.Seconds(1.5);
    const auto places = Velmora::ReadPlaces(player()->places);
    ASSERT_EQ(places.size(), player()->places.size());
    EXPECT_EQ(places[0].tiles, 2);
    EXPECT_TRUE(places[0].Waiting());
    EXPECT_FALSE(places[0].mixed);
    // Inside the fixture, Kind(1) calls its template lookup and is not the Kind type named at the
    // top. The icon of that template is the kind.
    EXPECT_EQ(places[0].kind, Kind(1)->monsterIcon);
    EXPECT_EQ(places[1].tiles, 1);
    EXPECT_EQ(places[1].kind, Kind(3)->monsterIcon);
    EXPECT_TRUE(places[2].Empty());
    EXPECT_FALSE(places[2].Holds());

    // Destroying only marks the nodes; they remain children of the place until the frame has run.
    for (Engine::Node* node : Velmora::Standing(*place(0)))
        h.world.Destroy(node);
    const PlaceContent cleared = Velmora::ReadPlace(*place(0), 0);
    EXPECT_EQ(cleared.tiles, 2) << "still there until the end of the frame";
    EXPECT_EQ(cleared.leaving, 2);
    // Two tiles less two leaving is zero, so the place holds nothing although its tile count is
    // still 2.
    EXPECT_FALSE(cleared.Holds());
    h.Frames(1);
    EXPECT_TRUE(Velmora::ReadPlace(*place(0), 0).Empty());
}

TEST_F(PlaceReading, ADinosaurJumpingToItsPartnerIsFusing) {
    Play(1);
    Deal({"T0", "T1", "T2"}, {1, 1, 1});
    // Placed before the touches, so the three tiles gather on place 0 and their dinosaur finds a
    // lone partner on place 1.
    Engine::Node* earlier =
        h.world.Instantiate(*Kind(1), place(1), place(1)->Position(), place(1)->Rotation())->GetNode();
    ASSERT_TRUE(earlier);
    Touch("T0");
    Touch("T1");
    Touch("T2");
    // The merge ends 1.1 s after the third touch; the new dinosaur then jumps onto place 1.
    h.Seconds(1.25);
    const auto inMotion = [this](const Engine::Node* n) { return player()->InMotion(n); };
    const PlaceContent partner = Velmora::ReadPlace(*place(1), 1, inMotion);
    // The jumping dinosaur already belongs to its partner's place while in the air, hence two
    // there, one of them fusing.
    ASSERT_EQ(partner.dinosaurs, 2);
    EXPECT_EQ(partner.fusing, 1);
    EXPECT_EQ(partner.kind, Kind(1)->monsterIcon);
    EXPECT_EQ(Velmora::ReadPlace(*place(1), 1).fusing, 0) << "without the player's motions nothing fuses";
}

} // namespace
