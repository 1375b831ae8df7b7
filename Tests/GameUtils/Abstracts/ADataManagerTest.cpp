/*
 * Checks the static functions that save values by key: how keys are named in the store, which
 * kinds of value read back, how objects pass through JSON, and what happens when a write is
 * refused or no store is set. The functions work on whichever store is current, so the fixture
 * opens one in the test folder and makes it current. Tests then look at the same entries from two
 * sides, through ADataManager with plain keys and through the store with the versioned names.
 */
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"

#include "Engine/Store/SettingsStore.h"
#include "Tests/Engine/Store/StoreTestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Velmora::ADataManager;

struct SavedUnit {
    std::string name;
    int level = 0;
    int id = 0;
    bool operator==(const SavedUnit&) const = default;
};
// The fields are written in the order listed here. The record test compares the stored text whole,
// so moving a name changes what it finds.
VELMORA_JSON_RECORD(SavedUnit, name, level, id)

class ADataManagerTest : public StoreTestFolder {
protected:
    void SetUp() override {
        StoreTestFolder::SetUp();
        store.Open(Path("settings.db"));
        Engine::SettingsStore::SetCurrent(&store);
    }
    void TearDown() override {
        // The steps of SetUp are undone in reverse. The store is a member and ends with the test,
        // so it must stop being current before it goes.
        Engine::SettingsStore::SetCurrent(nullptr);
        store.Close();
        StoreTestFolder::TearDown();
    }

    Engine::SettingsStore store;
};

TEST_F(ADataManagerTest, EveryKeyIsStoredWithTheVersionAppended) {
    ADataManager::SetInt("LEVEL", 5);
    EXPECT_TRUE(store.HasKey("LEVEL1"));
    EXPECT_FALSE(store.HasKey("LEVEL"));
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 5);
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 1), 5);

    // The version is appended as text, not added to a number: "Monster1" becomes "Monster11", and
    // even the empty key gets a name, "1".
    const std::pair<const char*, const char*> names[] = {
        {"LEVEL", "LEVEL1"}, {"Monster0", "Monster01"}, {"Monster1", "Monster11"}, {"", "1"}};
    for (const auto& [key, stored] : names)
        EXPECT_EQ(ADataManager::GetKey(key), stored);
}

// One key's stored name can look like another plain key: Monster1 is stored as Monster11, while
// Monster11 is stored as Monster111. As every key gets the same suffix, different keys stay
// different.
TEST_F(ADataManagerTest, KeysEndingInDigitsNeverShareAnEntry) {
    const std::vector<std::string> keys = {"Monster",    "Monster1", "Monster11",
                                           "Monster111", "Save1",    "Save11"};
    std::set<std::string> storedNames;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The values run from 100 to 105, one for each key, so two keys sharing an entry would
        // show up as an overwritten number when read back.
        ADataManager::SetInt(keys[i], static_cast<int>(i) + 100);
        storedNames.insert(ADataManager::GetKey(keys[i]));
    }
    EXPECT_EQ(storedNames.size(), keys.size());
    EXPECT_EQ(store.GetInt("Monster11", 0), 101) << "Monster1 lives under Monster11";
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(ADataManager::GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
}

TEST_F(ADataManagerTest, BoolIsTrueExactlyWhenTheStoredIntegerIsOne) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool readWithDefaultFalse;
        bool readWithDefaultTrue;
    };
    // The default counts only when nothing is stored. A stored 2 or -1 reads as false even when
    // the default is true.
    const Case cases[] = {{"absent", std::nullopt, false, true},
                          {"one", 1, true, true},
                          {"zero", 0, false, false},
                          {"two", 2, false, false},
                          {"minus one", -1, false, false}};
    for (const auto& c : cases) {
        ADataManager::DeleteKey("FLAG");
        if (c.stored) ADataManager::SetInt("FLAG", *c.stored);
        EXPECT_EQ(ADataManager::GetBool("FLAG", false), c.readWithDefaultFalse) << c.name;
        EXPECT_EQ(ADataManager::GetBool("FLAG", true), c.readWithDefaultTrue) << c.name;
    }

    ADataManager::SetBool("FLAG", true);
    EXPECT_EQ(ADataManager::GetInt("FLAG", 0), 1);
    ADataManager::SetBool("FLAG", false);
    // The default of 7 shows that false is stored as a real 0 and not by removing the entry.
    EXPECT_EQ(ADataManager::GetInt("FLAG", 7), 0);
}

TEST_F(ADataManagerTest, ValuesReadBackOnlyWithTheKindTheyWereWrittenWith) {
    ADataManager::SetFloat("VOLUME", 0.5f);
    ADataManager::SetString("NAME", "Rex");
    ADataManager::SetInt("COINS", 1);

    EXPECT_EQ(ADataManager::GetFloat("VOLUME", 1.f), 0.5f);
    EXPECT_EQ(ADataManager::GetString("NAME", ""), "Rex");
    // A value of another kind is treated as absent and never converted: the default comes back, so
    // the integer 1 in COINS reads neither as "1" nor as 1.0.
    EXPECT_EQ(ADataManager::GetInt("VOLUME", -1), -1);
    EXPECT_EQ(ADataManager::GetInt("NAME", -1), -1);
    EXPECT_TRUE(ADataManager::GetBool("NAME", true));
    EXPECT_EQ(ADataManager::GetString("COINS", "none"), "none");
    EXPECT_EQ(ADataManager::GetFloat("COINS", -1.f), -1.f);
}

TEST_F(ADataManagerTest, DeleteAllEmptiesTheWholeStoreOnlyWhenForced) {
    ADataManager::SetInt("LEVEL", 5);
    ADataManager::SetString("NAME", "Rex");
    store.SetInt("foreign", 1); // not written through the facility

    // Without the force flag the call removes nothing.
    ADataManager::DeleteAll(false);
    EXPECT_TRUE(ADataManager::HasKey("LEVEL"));
    EXPECT_TRUE(ADataManager::HasKey("NAME"));
    EXPECT_TRUE(store.HasKey("foreign"));

    ADataManager::DeleteKey("NAME");
    EXPECT_FALSE(ADataManager::HasKey("NAME"));
    EXPECT_TRUE(ADataManager::HasKey("LEVEL"));

    ADataManager::DeleteAll(true);
    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
    // A forced erase clears entries written straight to the store too, not just those with a
    // versioned key.
    EXPECT_FALSE(store.HasKey("foreign"));
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 1), 1);
}

TEST_F(ADataManagerTest, ATableReadsEmptyFromItsDefaultAndBackEqualAfterBeingSet) {
    using Table = std::map<std::string, double>;
    // The default is JSON text, parsed in the same way as a stored value, so "{}" gives an empty
    // table and not a missing one.
    const auto empty = ADataManager::GetObject<Table>("REVENUE", "{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(ADataManager::HasKey("REVENUE")) << "reading a default stores nothing";

    const Table table = {{"interstitial", 0.0125}, {"rewarded", 0.5}};
    ADataManager::SetObject("REVENUE", table);
    EXPECT_EQ(ADataManager::GetObject<Table>("REVENUE", "{}"), table);
}

TEST_F(ADataManagerTest, ARecordIsStoredAsJsonTextWithItsFieldsInDeclarationOrder) {
    const std::vector<SavedUnit> team = {{"Rex", 3, 12}, {"Trix", 1, 4}};
    ADataManager::SetObject("TEAM", team);
    // The raw text is read under its versioned name. The fields are not sorted by name, which
    // would have put id first.
    EXPECT_EQ(store.GetString("TEAM1", ""),
              R"([{"name":"Rex","level":3,"id":12},{"name":"Trix","level":1,"id":4}])");
    EXPECT_EQ(ADataManager::GetObject<std::vector<SavedUnit>>("TEAM", "[]"), team);
}

TEST_F(ADataManagerTest, JsonNullIsNoObject) {
    EXPECT_EQ(ADataManager::GetObject<SavedUnit>("UNIT", "null"), std::nullopt);
    ADataManager::SetString("UNIT", "null");
    // The key exists and holds null, so the valid default is not used. A default stands in for a
    // missing key, not for a stored null.
    EXPECT_EQ(ADataManager::GetObject<SavedUnit>("UNIT", R"({"name":"Rex","level":3,"id":12})"),
              std::nullopt);
}

TEST_F(ADataManagerTest, BadJsonReachesTheCaller) {
    ADataManager::SetString("UNIT", R"({"name":"Rex",)");
    EXPECT_THROW(ADataManager::GetObject<SavedUnit>("UNIT", "null"), nlohmann::json::parse_error);
    // This is well-formed JSON of the wrong shape, an array where a record is wanted, so it fails
    // in the conversion and not in the parsing.
    ADataManager::SetString("UNIT", "[1, 2]");
    EXPECT_THROW(ADataManager::GetObject<SavedUnit>("UNIT", "null"), nlohmann::json::type_error);
    // A default that cannot be parsed throws as well, so callers must pass valid JSON.
    EXPECT_THROW(ADataManager::GetObject<SavedUnit>("MISSING", "not json"), nlohmann::json::parse_error);
}

TEST_F(ADataManagerTest, ForceSaveWritesTheEntriesIntoTheDatabaseFileItself) {
    ADataManager::SetInt("LEVEL", 5);
    ADataManager::SetString("NAME", "Rex");
    // The copy below is made while the store is still open, so the entries can't have reached the
    // file through a close.
    ADataManager::ForceSave();

    // A copy of the main file alone, without its write-ahead log, must already hold the entries.
    std::filesystem::copy_file(Path("settings.db"), Path("copy.db"));
    store.Close();
    Engine::SettingsStore copy;
    copy.Open(Path("copy.db"));
    EXPECT_EQ(copy.GetInt("LEVEL1", 0), 5);
    EXPECT_EQ(copy.GetString("NAME1", ""), "Rex");
}

TEST_F(ADataManagerTest, AWriteTheStoreRefusesIsLoggedAndTheCallerGoesOn) {
    // The store stays current but is closed, so the write reaches it and is refused. The logged
    // errors name the versioned key, not the caller's.
    store.Close();
    EXPECT_NO_THROW(ADataManager::SetInt("LEVEL", 5));
    EXPECT_NO_THROW(ADataManager::SetObject("TEAM", std::vector<SavedUnit>{}));
    EXPECT_TRUE(SomeErrorMentions("LEVEL1"));
    EXPECT_TRUE(SomeErrorMentions("TEAM1"));
}

TEST_F(ADataManagerTest, WithoutAStoreReadsGiveDefaultsAndWritesAreLoggedAndDropped) {
    Engine::SettingsStore::SetCurrent(nullptr);
    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
    EXPECT_EQ(ADataManager::GetInt("LEVEL", 3), 3);
    EXPECT_TRUE(ADataManager::GetBool("SOUND", true));
    EXPECT_EQ(ADataManager::GetFloat("VOLUME", 0.5f), 0.5f);
    EXPECT_EQ(ADataManager::GetString("NAME", "Rex"), "Rex");
    EXPECT_EQ(ADataManager::GetObject<std::vector<int>>("LIST", "[1]"), std::vector<int>{1});

    ADataManager::SetInt("LEVEL", 5);
    ADataManager::SetBool("SOUND", false);
    ADataManager::SetFloat("VOLUME", 1.f);
    ADataManager::SetString("NAME", "Trix");
    ADataManager::DeleteKey("NAME");
    ADataManager::DeleteAll(true);
    ADataManager::ForceSave();
    // The seven calls above that change or save the store log one error each, and the six reads
    // before them log none.
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_TRUE(SomeErrorMentions("LEVEL1"));
    // The fixture's store is still open, only no longer current, so this shows that the dropped
    // write did not reach it.
    EXPECT_FALSE(store.HasKey("LEVEL1"));
}

} // namespace
