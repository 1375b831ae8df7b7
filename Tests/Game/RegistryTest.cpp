/*
 * Checks how the static slots of VLBehaviour fill as components are created: each creation
 * searches until a Game is found, and after that only the manager slot is refreshed. The slots
 * outlive a test's world, so the fixture empties them before and after each test. Delayed
 * callbacks and the screen scale, which also belong to VLBehaviour, are checked at the end.
 */
#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/Screen.h"
#include "Engine/Resources/Resources.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>

namespace {

using Velmora::VLBehaviour;

class Plain : public VLBehaviour {
    ENGINE_COMPONENT(Plain)
};

struct RegistryTest : ::testing::Test {
    void SetUp() override { VLBehaviour::ResetRegistry(); }
    void TearDown() override { VLBehaviour::ResetRegistry(); }

    Testing::Harness h;
};

TEST_F(RegistryTest, SlotsAfterTheGameRootAreNeverFound) {
    Engine::ComponentRegistry::Register<Velmora::Game>();
    Engine::ComponentRegistry::Register<Velmora::Player>();
    Engine::ComponentRegistry::Register<Velmora::Cam>();
    Engine::ComponentRegistry::Register<Velmora::DataManager>();
    Engine::Resources::SetRoot(std::filesystem::path(TESTS_FIXTURES) / "Loader");
    ASSERT_TRUE(h.world.LoadScene("Scenes/Registry"));
    // The resource root is static too, so it goes back to the game's own resources before another
    // test loads from it.
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
    EXPECT_TRUE(VLBehaviour::GAME);
    EXPECT_TRUE(VLBehaviour::PLAYER);
    EXPECT_TRUE(VLBehaviour::CAM) << "inactive nodes are searched too";
    EXPECT_FALSE(VLBehaviour::DATAMANAGER) << "lies under a root after the one holding the Game";
}

TEST_F(RegistryTest, WithoutAGameEveryCreationSearchesAgain) {
    h.world.CreateNode("a")->AddComponent<Plain>();
    // Plain fills no slot, so the registry stays uninitialised and the next creation searches
    // again.
    EXPECT_FALSE(VLBehaviour::IsInit());
    h.world.CreateNode("b")->AddComponent<Velmora::DataManager>();
    EXPECT_TRUE(VLBehaviour::DATAMANAGER) << "found by the creation of the DataManager itself";
    h.world.CreateNode("c")->AddComponent<Velmora::Game>();
    EXPECT_TRUE(VLBehaviour::GAME);
}

TEST_F(RegistryTest, LaterCreationsOnlyRefreshTheRoot) {
    h.world.CreateNode("game")->AddComponent<Velmora::Game>();
    ASSERT_TRUE(VLBehaviour::IsInit());
    h.world.CreateNode("late")->AddComponent<Velmora::Player>();
    // The Game was found first, so this Player is not picked up although it exists.
    EXPECT_FALSE(VLBehaviour::PLAYER);
    Engine::Node* root = h.world.CreateNode("root");
    Velmora::GameUtils::VLManager::VLMANAGER = root->AddComponent<Velmora::GameUtils::VLManager>();
    // Setting the manager's own static does not touch the slot; creating any further behaviour,
    // here a Plain, copies it over.
    h.world.CreateNode("x")->AddComponent<Plain>();
    EXPECT_EQ(VLBehaviour::VLMANAGER.Get(), Velmora::GameUtils::VLManager::VLMANAGER.Get());
    // This static belongs to VLManager, so the test clears it itself rather than leave it to the
    // fixture.
    Velmora::GameUtils::VLManager::VLMANAGER.Reset();
}

TEST_F(RegistryTest, DestroyedSlotReadsEmpty) {
    Engine::Node* n = h.world.CreateNode("game");
    n->AddComponent<Velmora::Game>();
    h.world.Destroy(n);
    h.Frames(1);
    // The slot still refers to the destroyed Game, yet it reads empty, and IsInit follows it.
    EXPECT_FALSE(VLBehaviour::IsInit());
}

TEST_F(RegistryTest, DelayedCallbackRunsOnceLaterAndDiesWithItsOwner) {
    auto* p = h.world.CreateNode("p")->AddComponent<Plain>();
    int runs = 0;
    // Even a delay of 0 does not run inside the call; it waits for a coming frame.
    p->InvokeCallback(
        0, [&] { ++runs; }, false);
    EXPECT_EQ(runs, 0);
    h.Frames(2);
    EXPECT_EQ(runs, 1);
    h.world.SetTimeScale(0);
    // With time stopped, the last argument decides: true counts real time and adds 1, false would
    // add 100 but never comes due, so runs goes from 1 to 2.
    p->InvokeCallback(
        0.3f, [&] { ++runs; }, true);
    p->InvokeCallback(
        0.3f, [&] { runs += 100; }, false);
    h.Seconds(0.5);
    EXPECT_EQ(runs, 2);
    h.world.Destroy(p->GetNode());
    h.world.SetTimeScale(1);
    // One second at normal speed is more than the 0.3 s still pending, so only the owner's
    // destruction keeps runs at 2.
    h.Seconds(1);
    EXPECT_EQ(runs, 2);
}

TEST(ScreenScale, ReferenceScreenGivesOne) {
    Engine::Screen::SetSize(1248, 2688);
    EXPECT_FLOAT_EQ(VLBehaviour::ScreenScaleW(), 1.0f);
    EXPECT_FLOAT_EQ(VLBehaviour::ScreenScaleH(), 1.0f);
    Engine::Screen::SetSize(624, 1344);
    EXPECT_FLOAT_EQ(VLBehaviour::ScreenScaleW(), 0.5f);
    // The screen size is static, so the half-sized screen is not left to later tests.
    Engine::Screen::SetSize(540, 1170);
}

} // namespace
