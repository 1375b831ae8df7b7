/*
 * Sets off the bomb tile's effect on the BombBoard and checks which nodes are destroyed, when, and
 * what must survive. The effect is started through GoOff at the Origin node, or by hand at a lone
 * node in empty space, and simulated time is then stepped with h.Seconds: the fuse still burns at
 * 0.9 s and the blast is over by 1.1 s. Nodes that may be destroyed are held as Engine::Ref, which
 * tests false once its node is gone, so they can still be checked after the blast.
 */
#include "Engine/Render/Renderer.h"
#include "Src/Scripts/SpecialTiles/TileBomb.h"
#include "Tests/Game/SpecialTiles/SpecialBoard.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Testing::SpecialBoard;

class SpecialTilesBombTest : public SpecialBoard {
protected:
    void SetUp() override {
        SpecialBoard::SetUp();
        Load("BombBoard");
        h.Frames(1);
    }
    // Touches the bomb over Origin and returns its effect node.
    Engine::Node* GoOff() {
        Velmora::SpecialTiles* bomb = Kind("SpecialTiles/Bomb");
        EXPECT_TRUE(bomb);
        bomb->Call(Named("Origin"));
        return EffectNamed("Bomb");
    }
};

TEST_F(SpecialTilesBombTest, BlastClearsItsLayerWithinReachAndNothingElse) {
    const std::vector<std::string> cleared = {"Beside", "Behind", "Diagonal", "JustAbove", "JustBelow"};
    // Above and Below lie exactly 0.5 from the effect node; Placed has its collider off; Post is
    // no tile.
    const std::vector<std::string> kept = {"Far", "FarBehind", "Above", "Below", "Placed", "Post"};
    // The refs are taken before the blast, since a destroyed tile can't be found by name
    // afterwards. Each list shares its index with the names, so a failure says which tile it was.
    auto gone = Refs(cleared);
    auto stay = Refs(kept);

    Engine::Ref<Engine::Node> effect = GoOff();
    ASSERT_TRUE(effect);
    h.Seconds(0.9);
    for (size_t i = 0; i < gone.size(); ++i)
        EXPECT_TRUE(gone[i]) << cleared[i] << " went before the fuse burnt";

    h.Seconds(0.2);
    for (size_t i = 0; i < gone.size(); ++i)
        EXPECT_FALSE(gone[i]) << cleared[i];
    for (size_t i = 0; i < stay.size(); ++i)
        EXPECT_TRUE(stay[i]) << kept[i];
    // An entry whose tile was destroyed would test false here, so the blast has to take its tiles
    // off the map's list as well as destroy them.
    for (const auto& m : map->mahjongs)
        EXPECT_TRUE(m) << "a cleared tile is still listed";
    for (const char* name : {"Far", "FarBehind", "Above", "Below", "Placed"})
        EXPECT_TRUE(OnBoard(Named(name))) << name;
}

TEST_F(SpecialTilesBombTest, EffectNodeSitsAboveTheTouchedTileUnrotatedOnTheBoard) {
    Engine::Node* origin = Named("Origin");
    // The turn makes a copied rotation visible: 30 degrees about y gives a quaternion w of cos
    // 15°, about 0.966, far outside the tolerance below.
    origin->SetLocalEulerAngles({0, 30, 0});
    Engine::Node* effect = GoOff();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Parent(), board);
    const glm::vec3 p = effect->Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    const glm::quat q = effect->Rotation();
    // q and -q are the same rotation, so the sign of w is dropped before comparing with 1.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
}

TEST_F(SpecialTilesBombTest, FuseReddensTheBombThenTheBombGoesAndTheFlashShows) {
    Engine::Ref<Engine::Node> effect = GoOff();
    ASSERT_TRUE(effect);
    auto* bombKind = effect->GetComponent<Velmora::TileBomb>();
    ASSERT_TRUE(bombKind);
    Engine::Ref<Engine::Node> bomb = bombKind->bomb;
    Engine::Ref<Engine::Node> fx = bombKind->fx;
    ASSERT_TRUE(bomb && fx);
    EXPECT_FALSE(fx->ActiveSelf());
    // A raw pointer into the bomb node, to be read only until the blast destroys that node. The
    // start colour is copied, so the fuse can't change it.
    auto* mesh = bomb->GetComponent<Engine::MeshRenderer>();
    const Engine::Color start = mesh->materials[0].color;

    h.Seconds(0.5);
    const Engine::Color half = mesh->materials[0].color;
    EXPECT_GT(half.r, start.r);
    EXPECT_GT(half.r, 0.5f);
    EXPECT_LT(half.r, 0.99f);
    // Now 0.95 s in, just before the blast: the colour must have come close to full red.
    h.Seconds(0.45);
    EXPECT_GT(mesh->materials[0].color.r, 0.95f);
    EXPECT_LT(mesh->materials[0].color.g, 0.05f);

    h.Seconds(0.1);
    EXPECT_FALSE(bomb);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->ActiveInHierarchy());
    h.Seconds(2);
    EXPECT_TRUE(effect) << "the spent bomb stays while its board lasts";
}

TEST_F(SpecialTilesBombTest, BlastInEmptySpaceRemovesNothingAndStillGoesOff) {
    Testing::LogCapture log;
    Engine::Node* lone = h.world.CreateNode("Lone");
    lone->SetPosition({20, 0.8f, 20});
    const size_t before = map->mahjongs.size();
    Velmora::SpecialTiles* kind = Kind("SpecialTiles/Bomb");
    // Call takes any node, so one that is no tile can mark a spot with nothing in reach.
    kind->Call(lone);
    Engine::Node* effect = EffectNamed("Bomb");
    ASSERT_TRUE(effect);
    auto* bombKind = effect->GetComponent<Velmora::TileBomb>();
    Engine::Ref<Engine::Node> bomb = bombKind->bomb;
    Engine::Ref<Engine::Node> fx = bombKind->fx;
    h.Seconds(1.1);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(fx && fx->ActiveInHierarchy());
    EXPECT_EQ(map->mahjongs.size(), before);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(SpecialTilesBombTest, SpentBombLeavesWithItsBoard) {
    Engine::Ref<Engine::Node> effect = GoOff();
    h.Seconds(1.5);
    ASSERT_TRUE(effect);
    // The effect node is a child of the board, so it has to go with it even though its blast is
    // long past.
    h.world.Destroy(board);
    h.Frames(2);
    EXPECT_FALSE(effect);
}

} // namespace
