#include "Engine/Store/StartupSync.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Engine::StartupSync;

int SyncLevel(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &statement, nullptr);
    const int level = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return level;
}

sqlite3* OpenMemory() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    return db;
}

// Connections set up while deferred sync nothing until Resume, then take their own level; one
// closed meanwhile is forgotten; after Resume the level applies at once.
TEST(StartupSyncTest, DeferredConnectionsTakeTheirLevelAtResume) {
    sqlite3* store = OpenMemory();
    sqlite3* outbox = OpenMemory();
    sqlite3* closed = OpenMemory();
    StartupSync::Defer();
    ASSERT_TRUE(StartupSync::Apply(store, "NORMAL"));
    ASSERT_TRUE(StartupSync::Apply(outbox, "FULL"));
    ASSERT_TRUE(StartupSync::Apply(closed, "FULL"));
    EXPECT_EQ(SyncLevel(store), 0);
    EXPECT_EQ(SyncLevel(outbox), 0);
    StartupSync::Forget(closed);
    sqlite3_close(closed);

    StartupSync::Resume();
    EXPECT_EQ(SyncLevel(store), 1);
    EXPECT_EQ(SyncLevel(outbox), 2);

    sqlite3* later = OpenMemory();
    ASSERT_TRUE(StartupSync::Apply(later, "FULL"));
    EXPECT_EQ(SyncLevel(later), 2);
    for (sqlite3* db : {store, outbox, later})
        sqlite3_close(db);
}

} // namespace
