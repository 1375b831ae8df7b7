/*
 * Checks a queue of records kept in a file: order, duplicate keys, size bounds and what happens
 * when the file cannot be used. Each test opens an outbox inside the temporary folder of the
 * fixture, adds records and reads them back through the listing, the oldest record or the count.
 * The fixture also collects logged errors, which tell a quiet open from one that had to replace
 * its file.
 */
#include "Engine/Store/Outbox.h"
#include "Tests/Engine/Store/StoreTestFolder.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Outbox;
using Engine::OutboxLimits;

class OutboxTest : public StoreTestFolder {
protected:
    // Keys in the order the outbox lists its records, so a comparison checks order as well as
    // content.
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
        EXPECT_TRUE(outbox.Add("a", "analytics/session", "{\"n\":3}")); // same key: the first stays
    }
    // The first outbox went out of scope above, so what is read here comes from the file.
    Outbox reopened;
    ASSERT_TRUE(reopened.Open(folder / "outbox.db"));
    EXPECT_EQ(Keys(reopened), (std::vector<std::string>{"a", "b"}));
    auto oldest = reopened.Oldest();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->body, "{\"n\":1}");
    EXPECT_EQ(oldest->path, "analytics/session");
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
    // Only bodies count towards the bytes: three of 4 make 12, over 10, so k1 goes and 8 remain.
    // In the last case 8 is over the bound of 4, yet the newest record is kept.
    const std::vector<BoundCase> cases = {
        {"records", {3, 1000}, {"1", "2", "3", "4", "5"}, {"k3", "k4", "k5"}},
        {"bytes", {100, 10}, {"aaaa", "bbbb", "cccc"}, {"k2", "k3"}},
        {"one record larger than the bound", {100, 4}, {"aa", "bbbbbbbb"}, {"k2"}},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "bounded.db");
        Testing::LogCapture log;
        Outbox outbox;
        ASSERT_TRUE(outbox.Open(folder / "bounded.db", c.limits));
        for (size_t i = 0; i < c.bodies.size(); ++i)
            outbox.Add("k" + std::to_string(i + 1), "p", c.bodies[i]);
        EXPECT_EQ(Keys(outbox), c.kept);
        // One warning for each dropped record: five added and three kept gives two.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), static_cast<int>(c.bodies.size() - c.kept.size()));
        EXPECT_TRUE(log.Contains("dropped its oldest record k1"));
    }
}

TEST_F(OutboxTest, AnUnusableFileIsKeptAsideAndANewOutboxWorks) {
    WriteBytes(folder / "outbox.db", "not a database at all, but somebody's bytes");
    Outbox outbox;
    EXPECT_TRUE(outbox.Open(folder / "outbox.db"));
    EXPECT_EQ(ReadBytes(folder / "outbox.db.corrupt-1"), "not a database at all, but somebody's bytes");
    EXPECT_TRUE(outbox.Add("k", "p", "{}"));
    EXPECT_EQ(outbox.Count(), 1u);
    EXPECT_FALSE(errors.empty());
}

TEST_F(OutboxTest, WithoutAFileNothingIsStoredAndNothingFails) {
    // A folder in the place of the file cannot be opened as a database.
    std::filesystem::create_directories(folder / "a-folder.db");
    Outbox outbox;
    EXPECT_FALSE(outbox.Open(folder / "a-folder.db"));
    EXPECT_FALSE(outbox.Add("k", "p", "{}"));
    EXPECT_FALSE(outbox.Oldest());
    EXPECT_EQ(outbox.Count(), 0u);
}

} // namespace
