/*
 * Takes the lock on a scratch folder several times within one process and checks the state, the
 * named holder and the error that each attempt reports.
 */
#include "Engine/Device/DataFolderLock.h"
#include "Tests/Support/ScratchFolderTest.h"

#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using Engine::DataFolderLock;

using DataFolderLockTest = ScratchFolderTest;

TEST_F(DataFolderLockTest, OneHolderAtATimeNamedToTheOthersAndFreedWithIt) {
    std::optional<DataFolderLock> first(folder);
    EXPECT_EQ(first->state(), DataFolderLock::State::Held);
    DataFolderLock second(folder);
    EXPECT_EQ(second.state(), DataFolderLock::State::HeldByOther);
    // Both locks belong to this process, so the holder is its own id: even a second lock in the
    // same process is refused.
    EXPECT_EQ(second.Holder(), ::getpid());
    // The optional allows the first lock to be destroyed here, before the end of the test.
    first.reset();
    DataFolderLock third(folder);
    EXPECT_EQ(third.state(), DataFolderLock::State::Held) << "free again once its holder is gone";
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheFileGivesNoLockAndSaysWhy) {
    DataFolderLock lock(folder / "missing");
    EXPECT_EQ(lock.state(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(lock.Error().empty());
}

} // namespace
