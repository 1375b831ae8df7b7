/*
 * Exercises the queue of unsent records that is kept in a SQLite file: order, replacement, bounds,
 * and behaviour when the disk or the file is unusable. Most tests fill an outbox, close it and
 * open the same file again, since what counts is what a later run would find. Full disks are
 * simulated by a RefusingDevice, which has to exist before the outbox opens its file. Dropped
 * records are checked through captured log lines, and other problems through the fixture's list of
 * errors.
 */
#include "Engine/Store/Outbox.h"
#include "Tests/Store/RefusingDevice.h"
#include "Tests/Store/StoreTestFolder.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Outbox;
using Engine::OutboxLimits;

class OutboxTest : public StoreTestFolder {
protected:
    // Lists keys in the order All returns the records, so comparing with a literal list checks
    // order as well as content.
    std::vector<std::string> Keys(const Outbox& outbox) const {
        std::vector<std::string> keys;
        for (const auto& record : outbox.All())
            keys.push_back(record.key);
        return keys;
    }
};

TEST_F(OutboxTest, RecordsOutliveTheProcessOldestFirstUntilRemoved) {
    {
        Outbox outbox;
        ASSERT_TRUE(outbox.Open(folder / "outbox.db"));
        EXPECT_TRUE(outbox.Add("a", "analytics/session", "{\"n\":1}"));
        EXPECT_TRUE(outbox.Add("b", "analytics/session", "{\"n\":2}"));
        EXPECT_TRUE(outbox.Add("a", "analytics/session", "{\"n\":3}")); // same key: replaced in its place
    }
    Outbox reopened;
    ASSERT_TRUE(reopened.Open(folder / "outbox.db"));
    EXPECT_EQ(Keys(reopened), (std::vector<std::string>{"a", "b"}));
    // The key passed in is passed over: "a" is the oldest record, yet the answer is "b".
    EXPECT_EQ(reopened.Oldest("a")->key, "b");
    auto oldest = reopened.Oldest();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->body, "{\"n\":3}");
    EXPECT_EQ(oldest->path, "analytics/session");
    // Removal goes by the record's id, not by its key, because a key can be reused for a newer
    // body.
    reopened.Remove(oldest->id);
    EXPECT_EQ(reopened.Oldest()->key, "b");
    EXPECT_EQ(reopened.Count(), 1u);
    EXPECT_TRUE(errors.empty());
}

struct BoundCase {
    const char* name;
    OutboxLimits limits;
    std::vector<std::string> bodies;
    std::vector<std::string> kept;
};

TEST_F(OutboxTest, PastItsBoundsTheOldestRecordsGoWithALogLineAndTheNewestStays) {
    // With a bound of 10 bytes, two bodies of 4 fit, the third makes 12, and dropping k1 brings it
    // back to 8. Keys and paths do not count, or two records would already be too many. In the
    // last case 8 bytes exceed the bound of 4, but the newest record is kept even so.
    const std::vector<BoundCase> cases = {
        {"records", {3, 1000}, {"1", "2", "3", "4", "5"}, {"k3", "k4", "k5"}},
        {"bytes", {100, 10}, {"aaaa", "bbbb", "cccc"}, {"k2", "k3"}},
        {"one record larger than the bound", {100, 4}, {"aa", "bbbbbbbb"}, {"k2"}},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty queue; records left by the previous one would change what
        // is dropped.
        std::filesystem::remove(folder / "bounded.db");
        Testing::LogCapture log;
        Outbox outbox;
        ASSERT_TRUE(outbox.Open(folder / "bounded.db", c.limits));
        for (size_t i = 0; i < c.bodies.size(); ++i)
            outbox.Add("k" + std::to_string(i + 1), "p", c.bodies[i]);
        EXPECT_EQ(Keys(outbox), c.kept);
        // Here every Add past the bound pushes out exactly one record and logs one line, so
        // warnings and lost records match: 5 added and 3 kept gives 2.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), static_cast<int>(c.bodies.size() - c.kept.size()));
        EXPECT_TRUE(log.Contains("dropped its 1 oldest record(s), from k1"));
    }
}

// A queue left far past smaller bounds (an older run's, or a long time offline) is cut in one go
// with one line, and the file gives the space back.
TEST_F(OutboxTest, AFarOverfullQueueIsCutInOneGoAndTheFileShrinks) {
    const auto file = folder / "big.db";
    const std::string body(20 * 1024, 'x');
    {
        Outbox outbox;
        // 200 bodies of 20 KiB come to about 4 MB, well inside these limits, so nothing is dropped
        // while filling.
        ASSERT_TRUE(outbox.Open(file, {1000, 100 * 1024 * 1024}));
        for (int i = 0; i < 200; ++i)
            outbox.Add("k" + std::to_string(i), "p", body);
    }
    const auto before = std::filesystem::file_size(file);
    EXPECT_GT(before, 200u * body.size());
    Testing::LogCapture log;
    Outbox outbox;
    ASSERT_TRUE(outbox.Open(file, {5, 1024 * 1024}));
    // The cut comes with this Add and not with Open: 200 old records and the new one make 201, and
    // keeping 5 drops 196, k0 to k195.
    ASSERT_TRUE(outbox.Add("new", "p", body));
    EXPECT_EQ(Keys(outbox), (std::vector<std::string>{"k196", "k197", "k198", "k199", "new"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("dropped its 196 oldest record(s), from k0"));
    // Recent pages may still sit in the write-ahead log next to the database, so both sizes are
    // added; otherwise the space could merely have moved.
    auto wal = file;
    wal += "-wal";
    std::error_code ec;
    const auto walSize = std::filesystem::exists(wal) ? std::filesystem::file_size(wal, ec) : 0;
    EXPECT_LT(std::filesystem::file_size(file) + walSize, 20u * body.size()) << "compacted";
    outbox.Close();
    ASSERT_TRUE(outbox.Open(file));
    EXPECT_EQ(outbox.Count(), 5u);
}

// On a full disk a healthy queue is not damaged: its records stay where they are and can still be
// delivered; a delivered one that cannot be removed counts as delivered for the run.
TEST_F(OutboxTest, OnAFullDiskAHealthyQueueIsReadAndLeftAsItIs) {
    const auto file = folder / "outbox.db";
    {
        Outbox outbox;
        ASSERT_TRUE(outbox.Open(file));
        outbox.Add("a", "p", "1");
        outbox.Add("b", "p", "2");
    }
    {
        // Declared before the outbox, so the outbox closes its file first, while the wrapped VFS
        // is still registered.
        Testing::RefusingDevice device(folder, Testing::RefusingDevice::Refusal::FullDisk);
        Outbox outbox;
        ASSERT_TRUE(outbox.Open(file));
        EXPECT_FALSE(outbox.Writable());
        EXPECT_EQ(Keys(outbox), (std::vector<std::string>{"a", "b"}));
        EXPECT_FALSE(outbox.Add("c", "p", "3"));
        EXPECT_FALSE(outbox.Remove(outbox.Oldest()->id));
        EXPECT_EQ(outbox.Oldest()->key, "b") << "a counts as delivered";
        EXPECT_EQ(outbox.Count(), 1u);
    }
    // A full disk must not be taken for a corrupt file, which would have been moved aside under
    // this name.
    EXPECT_FALSE(std::filesystem::exists(folder / "outbox.db.corrupt-1"));
    Outbox outbox;
    ASSERT_TRUE(outbox.Open(file));
    EXPECT_EQ(Keys(outbox), (std::vector<std::string>{"a", "b"})) << "nothing lost, a is sent again";
}

TEST_F(OutboxTest, ARemovalTheDiskRefusedGoesWithTheNextOne) {
    // Refusal starts switched off, so the file and its three records are written normally. The
    // device must still be in place before Open for the later switch to reach the open file.
    Testing::RefusingDevice device(folder, Testing::RefusingDevice::Refusal::FullDisk, false);
    Outbox outbox;
    ASSERT_TRUE(outbox.Open(folder / "outbox.db"));
    for (const char* key : {"a", "b", "c"})
        outbox.Add(key, "p", "{}");
    device.SetRefusing(true);
    EXPECT_FALSE(outbox.Remove(outbox.Oldest()->id));
    EXPECT_EQ(Keys(outbox), (std::vector<std::string>{"b", "c"}));
    device.SetRefusing(false);
    // This removes b, and the removal of a that failed before has to reach the disk with it. If it
    // did not, a would be back after the reopening below.
    EXPECT_TRUE(outbox.Remove(outbox.Oldest()->id));
    outbox.Close();
    ASSERT_TRUE(outbox.Open(folder / "outbox.db"));
    EXPECT_EQ(Keys(outbox), (std::vector<std::string>{"c"}));
}

TEST_F(OutboxTest, AnUnusableFileIsKeptAsideAndANewOutboxWorks) {
    WriteBytes(folder / "outbox.db", "not a database at all, but somebody's bytes");
    Outbox outbox;
    EXPECT_TRUE(outbox.Open(folder / "outbox.db"));
    // The old bytes must survive unchanged under the new name, since they may still be of use to
    // somebody.
    EXPECT_EQ(ReadBytes(folder / "outbox.db.corrupt-1"), "not a database at all, but somebody's bytes");
    EXPECT_TRUE(outbox.Add("k", "p", "{}"));
    EXPECT_EQ(outbox.Count(), 1u);
    EXPECT_FALSE(errors.empty());
}

TEST_F(OutboxTest, WithoutAFileNothingIsStoredAndNothingFails) {
    // A folder in the file's place makes opening fail for any user, whatever the permissions.
    std::filesystem::create_directories(folder / "a-folder.db");
    Outbox outbox;
    EXPECT_FALSE(outbox.Open(folder / "a-folder.db"));
    EXPECT_FALSE(outbox.Add("k", "p", "{}"));
    EXPECT_FALSE(outbox.Oldest());
    EXPECT_EQ(outbox.Count(), 0u);
}

} // namespace
