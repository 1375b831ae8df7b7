/*
 * Checks a store of typed key and value entries held in an SQLite file, from plain reads and
 * writes to damaged, locked, read-only and full storage. Most tests write through one store, close
 * or destroy it, and open the same path with another, because only a reopened store shows what
 * reached the file. A damaged file is moved aside and replaced, while a file that is in use or
 * cannot be written stays where it is and the store carries on in memory. Tests tell these
 * outcomes apart by the moved file, the collected error lines and whether the store says it keeps
 * changes in memory.
 */
#include "Engine/Store/SettingsStore.h"
#include "Tests/Engine/Store/RefusingDevice.h"
#include "Tests/Engine/Store/StoreTestFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <sys/resource.h>

namespace {

using Engine::SettingsStore;

class SettingsStoreTest : public StoreTestFolder {
protected:
    void SetUp() override {
        // The base creates the folder that Path builds on, so it has to run first.
        StoreTestFolder::SetUp();
        file = Path("settings.db");
    }

    // Path of the nth damaged file moved aside. The suffix is added to the whole name, so Aside(1)
    // is settings.db.corrupt-1 in the same folder.
    std::filesystem::path Aside(int n) const {
        auto aside = file;
        aside += ".corrupt-" + std::to_string(n);
        return aside;
    }

    std::filesystem::path file;
};

// One entry of each kind, read back with every kind: only the written kind yields the value.
TEST_F(SettingsStoreTest, EntriesKeepTheKindTheyWereWrittenWith) {
    SettingsStore store;
    store.Open(file);
    store.SetInt("i", 42);
    store.SetFloat("f", 2.5f);
    // A text that looks like a number, so a store that converted between kinds would return 7 from
    // GetInt below instead of the default.
    store.SetString("s", "7");

    EXPECT_EQ(store.GetInt("i", -1), 42);
    EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.GetString("i", "none"), "none");

    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetFloat("f", -1.f), 2.5f);
    EXPECT_EQ(store.GetString("f", "none"), "none");

    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.f), -1.f);
    EXPECT_EQ(store.GetString("s", "none"), "7");

    // Rewriting an entry with another kind replaces its kind too.
    store.SetString("i", "text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i", "none"), "text");
    EXPECT_TRUE(store.HasKey("i"));
}

TEST_F(SettingsStoreTest, ValuesAtTheEdgesOfTheirKindRoundTripThroughTheFile) {
    const float floats[] = {0.f,
                            -0.f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            0.1f};
    // The length 10 is given because a plain literal would end at the embedded zero: three
    // characters, the zero, then six more. The last text would break a statement that was put
    // together by pasting values into it.
    const std::string strings[] = {"", "héllo wörld 🦖", std::string("nul\0inside", 10),
                                   std::string(100000, 'x'), "'; DROP TABLE entries; --"};
    {
        SettingsStore store;
        store.Open(file);
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("empty view", std::string_view{});
        // A default string_view has a null data pointer. As a key it has to name the same entry as
        // "", which is how it is read back below.
        store.SetInt(std::string_view{}, 11);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            store.SetString("s" + std::to_string(i), strings[i]);
    }
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default is none of the written values, so a missing entry cannot pass for a stored
        // one.
        const float read = store.GetFloat("f" + std::to_string(i), 12345.f);
        EXPECT_EQ(read, floats[i]) << i;
        // 0.f and -0.f compare equal, so only the sign bit shows that the negative zero was kept.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    }
    // NaN is not equal even to itself, so it cannot be checked with EXPECT_EQ like the others.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0.f)));
    EXPECT_EQ(store.GetString("empty view", "default"), "");
    EXPECT_EQ(store.GetInt("", 0), 11);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "default"), strings[i]) << i;
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesOneEntryAndDeleteAllEveryEntry) {
    SettingsStore store;
    store.Open(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.f);
    store.SetString("c", "3");

    store.DeleteKey("a");
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_TRUE(store.HasKey("b"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    // Deleting everything empties the store but leaves it open for new entries.
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a", 9), 4);
}

TEST_F(SettingsStoreTest, EntriesPersistAcrossCloseAndReopen) {
    {
        SettingsStore store;
        store.Open(file);
        store.SetInt("LEVEL1", 5);
        store.SetFloat("VOLUME1", 0.25f);
        store.SetString("NAME1", "Rex");
        store.SetInt("gone", 1);
        // A deletion has to reach the file too, or the entry would be back after reopening.
        store.DeleteKey("gone");
        store.Close();
        EXPECT_EQ(store.GetInt("LEVEL1", 0), 0) << "a closed store reads defaults";

        store.Open(file);
        EXPECT_EQ(store.GetInt("LEVEL1", 0), 5);
        // Written after the reopen and followed by no Close, so the 6 read below shows that
        // destroying the store loses nothing.
        store.SetInt("LEVEL1", 6);
    } // destroyed without Close
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 6);
    EXPECT_EQ(store.GetFloat("VOLUME1", 0.f), 0.25f);
    EXPECT_EQ(store.GetString("NAME1", ""), "Rex");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_TRUE(errors.empty());
}

// Runs in the child process of a death test. SIGKILL cannot be caught, so neither the destructor
// nor Close gets a chance to write anything: what the parent finds in the file was put there by
// the Set calls themselves.
[[noreturn]] void WriteAndGetKilled(const std::filesystem::path& file) {
    SettingsStore store;
    store.Open(file);
    store.SetInt("LEVEL1", 8);
    store.SetString("NAME1", "Trix");
    std::raise(SIGKILL);
    // Reached only if raise returns; it keeps the promise of noreturn.
    std::abort();
}

TEST_F(SettingsStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    EXPECT_EXIT(WriteAndGetKilled(file), ::testing::KilledBySignal(SIGKILL), "");
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 8);
    EXPECT_EQ(store.GetString("NAME1", ""), "Trix");
    EXPECT_TRUE(errors.empty());
}

// One way to spoil a store file, used as a parameter of the damage tests.
struct Damage {
    const char* name;
    // Turns a healthy store file (holding "LEVEL1" = 5) into a damaged one.
    void (*apply)(const std::filesystem::path& file);
};

// GoogleTest finds this by argument lookup and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class SettingsStoreDamageTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreDamageTest, IsMovedAsideKeptAndReplacedByAnEmptyStore) {
    {
        SettingsStore store;
        store.Open(file);
        // 200 texts of 100 bytes are 20,000 bytes, which makes the file longer than the 12,288
        // bytes that the last kind of damage needs.
        for (int i = 0; i < 200; ++i)
            store.SetString("filler" + std::to_string(i), std::string(100, 'f'));
        store.SetInt("LEVEL1", 5);
    }
    GetParam().apply(file);
    // Read before the store opens, since opening moves the file away.
    const std::string damaged = ReadBytes(file);

    SettingsStore store;
    store.Open(file);
    EXPECT_TRUE(SomeErrorMentions(file.string())) << "the error names the file";
    ASSERT_TRUE(std::filesystem::exists(Aside(1)));
    EXPECT_EQ(ReadBytes(Aside(1)), damaged) << "the damaged file is kept as it was";

    EXPECT_FALSE(store.HasKey("LEVEL1"));
    store.SetInt("LEVEL1", 1);
    // A store that had fallen back to memory would also return the 1; closing and reopening shows
    // that it went to a file.
    store.Close();
    store.Open(file);
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 1) << "the fresh store is a real file";
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsStoreDamageTest,
    ::testing::Values(Damage{"GarbageBytes",
                             [](const std::filesystem::path& file) {
                                 std::string garbage(5000, '\0');
                                 // A fixed pattern, the same in each run: the first byte is 13,
                                 // the second (7919 + 13) % 251 = 151, and it repeats after 251
                                 // bytes.
                                 for (std::size_t i = 0; i < garbage.size(); ++i)
                                     garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
                                 WriteBytes(file, garbage);
                             }},
                      Damage{"TextFile",
                             [](const std::filesystem::path& file) { WriteBytes(file, "LEVEL1=5\n"); }},
                      Damage{"OneByte", [](const std::filesystem::path& file) { WriteBytes(file, "x"); }},
                      Damage{"TableStructureOverwritten",
                             [](const std::filesystem::path& file) {
                                 // Keep the header and schema page, wreck the pages after it.
                                 std::string bytes = ReadBytes(file);
                                 // A failed ASSERT leaves only this lambda, not the test that
                                 // called it.
                                 ASSERT_GT(bytes.size(), 3 * 4096u);
                                 // Overwrites offsets 4096 to 12287 and keeps the length of the
                                 // file.
                                 for (std::size_t i = 4096; i < 3 * 4096; ++i)
                                     bytes[i] = '\x5a';
                                 WriteBytes(file, bytes);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EachDamagedFileIsKeptUnderItsOwnName) {
    WriteBytes(file, "first garbage");
    SettingsStore store;
    store.Open(file);
    // Closed before the file is overwritten, so the store does not hold the old one open while its
    // bytes change.
    store.Close();
    WriteBytes(file, "second garbage");
    store.Open(file);
    EXPECT_EQ(ReadBytes(Aside(1)), "first garbage");
    // The second file takes the next free number instead of replacing the first one kept.
    EXPECT_EQ(ReadBytes(Aside(2)), "second garbage");
}

TEST_F(SettingsStoreTest, TheWriteAheadLogOfADamagedFileIsKeptWithIt) {
    WriteBytes(file, "garbage");
    auto wal = file;
    // SQLite finds a write-ahead log by the database name plus "-wal". Left behind, this one would
    // lie beside the new settings.db, so it moves along and becomes settings.db.corrupt-1-wal.
    wal += "-wal";
    WriteBytes(wal, "log bytes");
    SettingsStore store;
    store.Open(file);
    auto keptWal = Aside(1);
    keptWal += "-wal";
    EXPECT_EQ(ReadBytes(keptWal), "log bytes");
    store.SetInt("LEVEL1", 2);
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 2);
}

TEST_F(SettingsStoreTest, AFileInUseIsLeftAloneAndTheSecondStoreWorksInMemory) {
    SettingsStore owner;
    owner.Open(file);
    owner.SetInt("LEVEL1", 5);

    SettingsStore intruder;
    // The first store still has the file open. A file in use is not a damaged one, so it must not
    // be moved aside; the second store logs an error and works in memory.
    intruder.Open(file);
    EXPECT_TRUE(SomeErrorMentions(file.string()));
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    intruder.SetInt("LEVEL1", 99);
    EXPECT_EQ(intruder.GetInt("LEVEL1", 0), 99);
    intruder.Close();

    EXPECT_EQ(owner.GetInt("LEVEL1", 0), 5);
    owner.Close();
    // Reopened to read from the file: the 99 of the second store never got there.
    owner.Open(file);
    EXPECT_EQ(owner.GetInt("LEVEL1", 0), 5);
}

TEST_F(SettingsStoreTest, ALocationThatCannotHoldAFileFallsBackToMemoryAndIsLeftAsItWas) {
    const auto missingFolder = Path("missing-folder");
    // Two places that cannot work: a file whose parent folder does not exist, and a path that is
    // itself a folder.
    for (const auto& location : {missingFolder / "settings.db", folder}) {
        SCOPED_TRACE(location.string());
        // Cleared so that each location has to log its own error and cannot pass on the lines of
        // the one before.
        errors.clear();
        SettingsStore store;
        store.Open(location);
        EXPECT_TRUE(SomeErrorMentions(location.string()));
        EXPECT_TRUE(SomeErrorMentions("memory"));
        store.SetInt("LEVEL1", 3);
        EXPECT_EQ(store.GetInt("LEVEL1", 0), 3);
    }
    // Opening must not create the missing parent folder, nor move an existing folder aside as if
    // it were a damaged file.
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(folder.string() + ".corrupt-1"));
}

TEST_F(SettingsStoreTest, AClosedStoreReadsDefaultsAndLogsWrites) {
    // Never opened, which has to behave like a store that was closed.
    SettingsStore store;
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 4), 4);
    EXPECT_EQ(store.GetFloat("a", 4.5f), 4.5f);
    EXPECT_EQ(store.GetString("a", "d"), "d");
    EXPECT_NO_THROW(store.SetInt("a", 1));
    EXPECT_NO_THROW(store.SetFloat("a", 1.f));
    EXPECT_NO_THROW(store.SetString("a", "x"));
    EXPECT_NO_THROW(store.DeleteKey("a"));
    EXPECT_NO_THROW(store.DeleteAll());
    // Five calls that change something, five errors; the four reads before them log nothing.
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_FALSE(store.HasKey("a"));
    store.Flush();
}

// Exits with 0 when the refused write is kept in memory and the store still answers; the file size limit
// makes the device refuse the WAL append, as a full disk would.
[[noreturn]] void WriteBeyondTheFileSizeLimit(const std::filesystem::path& file) {
    SettingsStore store;
    store.Open(file);
    // Written while there is still room, so this is the value the file has to keep.
    store.SetInt("LEVEL1", 5);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 KiB, far less than the 1 MiB text written next.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    store.SetString("big", std::string(1 << 20, 'b'));
    // Comes after the refused write, so it has to go to memory as well: the child reads 6, while
    // the parent later finds 5 in the file.
    store.SetInt("LEVEL1", 6);
    const bool kept = store.GetInt("LEVEL1", 0) == 6 && store.GetString("big", "").size() == 1u << 20 &&
                      store.KeepsChangesInMemory();
    store.Close();
    // Ends the child without running destructors or exit handlers; the code is the only result
    // that the parent sees.
    std::_Exit(kept ? 0 : 1);
}

TEST_F(SettingsStoreTest, AWriteTheDeviceRefusesIsKeptInMemoryAndTheFileKeepsWhatItHeld) {
    // The signal setting and the size limit hold for a whole process, so they are changed in a
    // child and the tests after this one keep theirs.
    EXPECT_EXIT(WriteBeyondTheFileSizeLimit(file), ::testing::ExitedWithCode(0), "");
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 5);
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
}

// A store that can be read but not written: the run plays with its entries and keeps its changes in
// memory, says so once, and the file is left exactly as it was.
class SettingsStoreUnwritableTest : public SettingsStoreTest,
                                    public ::testing::WithParamInterface<Testing::RefusingDevice::Refusal> {};

TEST_P(SettingsStoreUnwritableTest, IsReadAndLeftAsItIs) {
    {
        SettingsStore store;
        store.Open(file);
        store.SetInt("LEVEL1", 12);
        store.SetString("NAME1", "Rex");
    }
    // Taken after the first store is destroyed, when its entries are in the file.
    const std::string before = ReadBytes(file);
    {
        // Declared before the store and so destroyed after it: the store also closes while the
        // device still refuses.
        Testing::RefusingDevice device(folder, GetParam());
        SettingsStore store;
        store.Open(file);
        EXPECT_EQ(store.GetInt("LEVEL1", 1), 12) << "the player keeps the progress";
        EXPECT_EQ(store.GetString("NAME1", ""), "Rex");
        EXPECT_TRUE(store.KeepsChangesInMemory());
        EXPECT_TRUE(SomeErrorMentions("cannot be written"));
        store.SetInt("LEVEL1", 13);
        EXPECT_EQ(store.GetInt("LEVEL1", 1), 13) << "changes hold for the run";
        store.Flush();
        // Opening logs the one line; the later write and the flush add none.
        EXPECT_EQ(errors.size(), 1u) << "one line saying why and how the run goes on";
    }
    // Compared inside EXPECT_TRUE, so a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(file) == before) << "the file is left as it was";
    EXPECT_FALSE(std::filesystem::exists(Aside(1))) << "a healthy file is never moved aside";
    // The device is gone here, so the file can be written again and holds 12, not the 13 that
    // lived in memory.
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 12);
    EXPECT_FALSE(store.KeepsChangesInMemory());
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsStoreUnwritableTest,
                         ::testing::Values(Testing::RefusingDevice::Refusal::ReadOnlyFiles,
                                           Testing::RefusingDevice::Refusal::ReadOnlyFolder,
                                           Testing::RefusingDevice::Refusal::ReadOnlyEverything),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and have
                             // to differ within the suite.
                             switch (info.param) {
                             case Testing::RefusingDevice::Refusal::ReadOnlyFiles:
                                 return "ReadOnlyFile";
                             case Testing::RefusingDevice::Refusal::ReadOnlyFolder:
                                 return "ReadOnlyFolder";
                             default:
                                 return "ReadOnlyFileAndFolder";
                             }
                         });

TEST_F(SettingsStoreTest, AnEmptyStoreJustCreatedOnAFullDiskIsNotDamaged) {
    {
        // Refuses from the start, so the store meets the full disk while it is still creating its
        // file.
        Testing::RefusingDevice device(folder, Testing::RefusingDevice::Refusal::FullDisk);
        SettingsStore store;
        store.Open(file);
        store.SetInt("LEVEL1", 2);
        EXPECT_EQ(store.GetInt("LEVEL1", 1), 2);
        EXPECT_TRUE(store.KeepsChangesInMemory());
    }
    // Whatever the failed creation left behind must not count as damage, or the next open would
    // move it aside and log an error.
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    errors.clear();
    SettingsStore store;
    store.Open(file);
    EXPECT_TRUE(errors.empty()) << "once there is space the store opens as a fresh one";
    store.SetInt("LEVEL1", 3);
    EXPECT_FALSE(store.KeepsChangesInMemory());
}

TEST_F(SettingsStoreTest, ADiskThatFillsUpDuringTheRunKeepsLaterChangesInMemory) {
    // The last argument starts the device without refusing; the store opens and commits the 4
    // before the disk fills up.
    Testing::RefusingDevice device(folder, Testing::RefusingDevice::Refusal::FullDisk, false);
    {
        SettingsStore store;
        store.Open(file);
        store.SetInt("LEVEL1", 4);
        device.SetRefusing(true);
        EXPECT_NO_THROW(store.SetInt("LEVEL1", 5));
        EXPECT_NO_THROW(store.SetString("NAME1", "Trix"));
        EXPECT_EQ(store.GetInt("LEVEL1", 0), 5);
        EXPECT_EQ(store.GetString("NAME1", ""), "Trix");
        EXPECT_TRUE(store.KeepsChangesInMemory());
        EXPECT_EQ(errors.size(), 1u) << "one line when the store moves to memory";
        // There is space again before the store is destroyed, yet closing does not write the
        // changes held in memory: the file still says 4 and has no NAME1.
        device.SetRefusing(false);
    }
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("LEVEL1", 0), 4) << "the file keeps what was committed before";
    EXPECT_FALSE(store.HasKey("NAME1"));
}

// Values a store file may hold under an integer or float entry that no write of ours makes (an edited or
// damaged file): each reads as the nearest value of the entry's kind, or the default when it is no number.
TEST_F(SettingsStoreTest, OutOfRangeStoredValuesReadAsTheNearestValidOne) {
    {
        SettingsStore store;
        store.Open(file);
        store.SetInt("keep", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The second column is the kind: 0 for integers, 1 for floats, 2 for texts. 1099511627776 is 2
    // to the power of 40, beyond an int, so it reads as the largest int and its negative as the
    // smallest; 2.6 rounds to 3. Text, a blob or NULL under an integer entry give the default.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO entries VALUES ('huge', 0, 1099511627776), ('tiny', 0, -1099511627776),"
                     "('fraction', 0, 2.6), ('text', 0, 'five'), ('blob', 0, x'01'), ('nothing', 0, NULL),"
                     "('bigfloat', 1, 1e300), ('textfloat', 1, 'x'), ('nulltext', 2, NULL),"
                     "('intfloat', 1, 3)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the store opens the file, so the two connections do not compete for it.
    sqlite3_close(db);
    SettingsStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("huge", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("tiny", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("fraction", 0), 3);
    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_EQ(store.GetInt("blob", 7), 7);
    EXPECT_EQ(store.GetInt("nothing", 7), 7);
    EXPECT_EQ(store.GetFloat("bigfloat", 0.f), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("textfloat", 0.5f), 0.5f);
    EXPECT_EQ(store.GetFloat("intfloat", 0.f), 3.f);
    EXPECT_EQ(store.GetString("nulltext", "d"), "d");
    EXPECT_EQ(errors.size(), 8u) << "each repair is logged";
    EXPECT_TRUE(SomeErrorMentions("huge"));
}

TEST_F(SettingsStoreTest, CurrentIsClearedWhenItsStoreIsDestroyed) {
    {
        SettingsStore store;
        SettingsStore::SetCurrent(&store);
        EXPECT_EQ(SettingsStore::Current(), &store);
    }
    // The destructor has to clear the shared pointer, which would otherwise point to a dead
    // object.
    EXPECT_EQ(SettingsStore::Current(), nullptr);
}

} // namespace
