/*
 * Checks when a tile answers a touch: while others lie over it, it is locked, tinted and deaf to
 * its button, and it comes free once the last of them has left. Play brings a level into the
 * playing state, while Start stops short of it. Covers are worked out as frames run, so the tests
 * step h.Frames before reading a changed lock.
 */
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::Mahjong;

class TileTest : public Testing::GameScene {
protected:
    static Engine::Color Rim(Mahjong* m) {
        return m->GetNode()->GetComponent<Engine::MeshRenderer>()->materials[1].color;
    }
    static bool Same(const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
               std::abs(a.a - b.a) < 1e-6f;
    }
    const Engine::Color tint{1.0f, 0.85f, 0.7f, 1.0f};
};

TEST_F(TileTest, CoveredTilesStayLockedAndTintedUntilTheirLastCoverLeaves) {
    Play(2); // Map1: U0 lies over L0 and L1, U1 over L1 and L2, U2 over L2 and L3
    for (const char* name : {"U0", "U1", "U2"}) {
        EXPECT_FALSE(tile(name)->isLock) << name;
        EXPECT_TRUE(Same(Rim(tile(name)), Engine::Color::White())) << name;
    }
    for (const char* name : {"L0", "L1", "L2", "L3"}) {
        EXPECT_TRUE(tile(name)->isLock) << name;
        EXPECT_TRUE(Same(Rim(tile(name)), tint)) << name;
    }
    // A locked tile ignores its button.
    Mahjong* l1 = tile("L1");
    l1->bSelect->Press();
    EXPECT_FALSE(l1->isSelected);
    EXPECT_TRUE(Listed(l1));

    // L0 lies under U0 alone but L1 under both U0 and U1, so this one touch may free only L0.
    Touch("U0");
    h.Frames(2);
    EXPECT_FALSE(tile("L0")->isLock) << "its only cover went to a place";
    EXPECT_TRUE(Same(Rim(tile("L0")), Engine::Color::White()));
    EXPECT_TRUE(tile("L1")->isLock) << "U1 still lies on it";
    Touch("U1");
    h.Frames(2);
    EXPECT_FALSE(tile("L1")->isLock);
    EXPECT_TRUE(tile("L2")->isLock);
}

TEST_F(TileTest, TouchesOutsideThePlayingStateDoNothing) {
    Start(1);
    h.Frames(2);
    Mahjong* t0 = tile("T0");
    // The tile must be free, so that the game's state is the only thing left to stop the touch.
    ASSERT_FALSE(t0->isLock);
    t0->bSelect->Press();
    EXPECT_FALSE(t0->isSelected);
    EXPECT_TRUE(Listed(t0));
    EXPECT_EQ(place(0)->ChildCount(), 0u);
}

TEST_F(TileTest, ALegendaryTileKeepsItsColoursThroughLockAndUnlock) {
    Play(1);
    Mahjong* t0 = tile("T0");
    // Gold differs from both the locked tint and the unlocked white, so repainting by either Lock
    // or Unlock would show.
    const Engine::Color gold{1.0f, 0.8f, 0.1f, 1.0f};
    t0->isLegendary = true;
    t0->GetNode()->GetComponent<Engine::MeshRenderer>()->materials[1].color = gold;
    t0->spriteRenderer->color = gold;
    t0->Lock();
    EXPECT_TRUE(t0->isLock);
    EXPECT_TRUE(Same(Rim(t0), gold));
    t0->Unlock();
    EXPECT_FALSE(t0->isLock);
    EXPECT_TRUE(Same(Rim(t0), gold));
    EXPECT_TRUE(Same(t0->spriteRenderer->color, gold));
}

} // namespace
