// Values a damaged or edited store may hold under the level: each is repaired to the nearest playable
// one (logged), the level gets its board, and winning never overflows.
#include "Src/Scripts/Utils/DataManager.h"
#include "Tests/Game/GameScene.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

struct StoredLevel {
    const char* name;
    const char* sqlValue; // as written into the store file's value column, with the integer kind
    int level;            // the level played
};

void PrintTo(const StoredLevel& s, std::ostream* out) {
    *out << s.name;
}

class StoredLevelTest : public Testing::GameScene, public ::testing::WithParamInterface<StoredLevel> {
protected:
    // Writes the entry behind the store's back, as an editor or a damaged device would.
    void WriteRaw(const std::string& storedKey, const std::string& sqlValue) {
        store.Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "settings.db").c_str(), &db), SQLITE_OK);
        const std::string sql =
            "INSERT OR REPLACE INTO entries VALUES ('" + storedKey + "', 0, " + sqlValue + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        store.Open(folder / "settings.db");
    }
    Velmora::DataManager* levels() const { return Velmora::VLBehaviour::DATAMANAGER.Get(); }
};

TEST_P(StoredLevelTest, IsRepairedAndTheLevelHasItsBoard) {
    WriteRaw("LEVEL1", GetParam().sqlValue);
    Testing::LogCapture log;
    ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
    h.Frames(1);
    ASSERT_TRUE(game() && levels());
    EXPECT_EQ(levels()->GetLevel(), GetParam().level);
    ASSERT_TRUE(map()) << "a board to play";
    EXPECT_FALSE(map()->mahjongs.empty());
    if (GetParam().level == 1) {
        EXPECT_EQ(map()->GetNode()->Name(), "Map0");
    }
    EXPECT_GT(log.Count(Engine::LogLevel::Error), 0) << "the repair is logged";

    const int next = levels()->NextLevel();
    EXPECT_EQ(next,
              GetParam().level == std::numeric_limits<int>::max() ? GetParam().level : GetParam().level + 1);
    EXPECT_EQ(levels()->GetLevel(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevel{"Negative", "-5", 1}, StoredLevel{"Zero", "0", 1},
                      StoredLevel{"BeyondAnInt", "1099511627776", std::numeric_limits<int>::max()},
                      StoredLevel{"BelowAnInt", "-1099511627776", 1}, StoredLevel{"AText", "'three'", 1},
                      StoredLevel{"AFraction", "2.5", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredLevelTest, TheLastLevelStaysTheLastOnAWin) {
    Velmora::ADataManager::SetInt("LEVEL", std::numeric_limits<int>::max());
    ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
    h.Frames(1);
    ASSERT_TRUE(map());
    EXPECT_EQ(levels()->NextLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(levels()->PrevLevel(), std::numeric_limits<int>::max() - 1);
}

} // namespace
