// The game played on a device that refuses to store anything: every flow still runs to its end.
#include "Engine/UI/Text.h"
#include "Tests/Engine/Store/RefusingDevice.h"
#include "Tests/Game/Menus/MenuScene.h"

#include <gtest/gtest.h>

namespace {

using Testing::RefusingDevice;
using Velmora::States;

class RefusedWritesTest : public Testing::MenuScene {};

TEST_F(RefusedWritesTest, AWinOnAFullDiskStillShowsTheVictoryAndTheNextLevel) {
    RefusingDevice device(folder, RefusingDevice::Refusal::FullDisk, false);
    // The store is opened again once the device is in place, and Play runs while writes still
    // pass, so the file already holds level 1 before refusing begins.
    store.Close();
    store.Open(folder / "settings.db");
    Play();
    device.SetRefusing(true);

    game()->Win();
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, false, true})) << "the victory screen shows";
    EXPECT_EQ(Level(), 2) << "the run goes on at the next level";
    Touch(game()->menuWin->bNext.Get());
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_EQ(home()->tLevel->text, "Level 2");
    EXPECT_TRUE(store.KeepsChangesInMemory());

    device.SetRefusing(false);
    store.Close();
    store.Open(folder / "settings.db");
    // The default is 0, so reading 1 shows that the entry from before the win is in the file.
    // Level 2 lived in memory alone and went with the close.
    EXPECT_EQ(Velmora::ADataManager::GetInt("LEVEL", 0), 1) << "the file keeps what it held";
}

} // namespace
