#include "Engine/Store/SettingsStore.h"

#include "Engine/Log.h"
#include "Engine/Store/DatabaseFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>

namespace Engine {
namespace {

constexpr std::string_view LogContext = "SettingsStore";
constexpr const char* InMemory = ":memory:";

// Entry kinds as stored in the kind column; the numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

enum StatementIndex : std::size_t { Read, Exists, Upsert, Remove, RemoveAll };

// Same order as StatementIndex.
constexpr const char* StatementSql[] = {
    "SELECT value FROM entries WHERE key = ?1 AND kind = ?2",
    "SELECT 1 FROM entries WHERE key = ?1",
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM entries",
};

// One process owns the player's settings, so the connection holds the file lock for its whole life: SQLite
// then keeps the WAL index in heap memory and a read of a cached page makes no system call. WAL with
// synchronous=NORMAL makes every commit a single append to the WAL without fsync: a killed app loses
// nothing (the OS already has the data), only a power cut can roll back the last few commits, and never into
// a corrupt file. FULL would fsync on every setting written, which costs milliseconds on phone storage.
// Flush checkpoints, which syncs both files.
constexpr const char* ConnectionSetup = "PRAGMA locking_mode = EXCLUSIVE;"
                                        "PRAGMA journal_mode = WAL;"
                                        "PRAGMA synchronous = NORMAL;";

constexpr int BusyWaitMs = 2000;

constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS entries ("
                               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

SettingsStore*& CurrentStore() {
    static SettingsStore* store = nullptr;
    return store;
}

struct Connection {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, std::size(StatementSql)> statements{};
    int errorCode = SQLITE_OK;
    std::string error;
    bool failedCheck = false;

    // Another process holds the file: it is healthy, so it must not be moved aside.
    bool InUse() const {
        const int primary = errorCode & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    // Only a file whose content cannot be read is damaged; one that cannot be written (read-only, in a
    // folder without write access, on a full disk) is healthy.
    bool Damaged() const { return failedCheck || IsDamagedCode(errorCode); }
};

void Disconnect(sqlite3* db, std::span<sqlite3_stmt*> statements) {
    for (sqlite3_stmt*& statement : statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close(db);
}

Connection Fail(Connection& connection, std::string error, int errorCode = SQLITE_OK) {
    connection.errorCode = errorCode != SQLITE_OK ? errorCode
                           : connection.db        ? sqlite3_extended_errcode(connection.db)
                                                  : SQLITE_CANTOPEN;
    connection.error = std::move(error);
    Disconnect(connection.db, connection.statements);
    connection.db = nullptr;
    return connection;
}

// SQLite takes a one-byte file for an empty database and would overwrite it, so anything that is not empty
// must start with the database header to be handed to it.
bool LooksLikeDatabase(const std::filesystem::path& file) {
    static constexpr char header[] = "SQLite format 3";
    std::ifstream in(file, std::ios::binary);
    char start[sizeof header] = {};
    in.read(start, sizeof start);
    return in.gcount() == 0 || std::equal(std::begin(start), std::end(start), std::begin(header));
}

// The table and the prepared statements on an open connection.
Connection Prepare(Connection& connection) {
    if (sqlite3_exec(connection.db, Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(connection, sqlite3_errmsg(connection.db));
    for (std::size_t i = 0; i < connection.statements.size(); ++i) {
        if (sqlite3_prepare_v3(connection.db, StatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &connection.statements[i], nullptr) != SQLITE_OK)
            return Fail(connection, sqlite3_errmsg(connection.db));
    }
    return connection;
}

Connection Check(Connection& connection) {
    if (auto failure = QuickCheckFailure(connection.db)) {
        connection.failedCheck = failure->damaged;
        return Fail(connection, failure->complaint);
    }
    return connection;
}

Connection Connect(const std::string& location) {
    Connection connection;
    // Main loop only, so SQLite needs no mutexes of its own.
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int rc = sqlite3_open_v2(location.c_str(), &connection.db, flags, nullptr); rc != SQLITE_OK)
        return Fail(connection, connection.db ? sqlite3_errmsg(connection.db) : sqlite3_errstr(rc));
    // A file another connection is opening or closing is busy, not unusable: wait for it a while.
    sqlite3_busy_timeout(connection.db, BusyWaitMs);
    if (sqlite3_db_readonly(connection.db, "main") == 1)
        return Fail(connection, "the file is read-only", SQLITE_READONLY);
    if (sqlite3_exec(connection.db, ConnectionSetup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(connection, sqlite3_errmsg(connection.db));
    Check(connection);
    if (!connection.db) return connection;
    return Prepare(connection);
}

// Opens file for reading only and checks it. A write-ahead log needs its index file, which a folder
// without write access may not let SQLite create; the file is then read as it stands on the device.
Connection ConnectReadOnly(const std::string& file) {
    constexpr int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    Connection connection;
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        connection = Connection();
        if (const int rc = sqlite3_open_v2(FileUri(file, parameters).c_str(), &connection.db, flags, nullptr);
            rc != SQLITE_OK) {
            Fail(connection, connection.db ? sqlite3_errmsg(connection.db) : sqlite3_errstr(rc));
            continue;
        }
        Check(connection);
        if (connection.db || connection.Damaged()) return connection;
    }
    return connection;
}

// A fresh in-memory database holding a copy of source's entries, ready for use.
Connection CopyIntoMemory(sqlite3* source) {
    Connection memory;
    if (const int rc =
            sqlite3_open_v2(InMemory, &memory.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        rc != SQLITE_OK)
        return Fail(memory, memory.db ? sqlite3_errmsg(memory.db) : sqlite3_errstr(rc));
    sqlite3_backup* backup = sqlite3_backup_init(memory.db, "main", source, "main");
    if (!backup) return Fail(memory, sqlite3_errmsg(memory.db));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return Fail(memory, sqlite3_errstr(rc));
    return Prepare(memory);
}

// The entries of a healthy file that cannot be written, in memory; no connection when it cannot be read.
Connection ReadIntoMemory(const std::string& file) {
    Connection source = ConnectReadOnly(file);
    if (!source.db) return source;
    Connection memory = CopyIntoMemory(source.db);
    Disconnect(source.db, source.statements);
    return memory;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A default string_view has no data pointer, which SQLite would bind as NULL instead of an empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Resets the statement and drops its bindings (they point into the caller's strings) when the scope ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    int Step() const { return sqlite3_step(_statement); }

private:
    sqlite3_stmt* _statement;
};

// Runs the read statement for key and kind; hands the value column to extract when an entry matches.
template <typename T, typename Extract>
T ReadEntry(sqlite3* db, sqlite3_stmt* read, const std::string& file, std::string_view key, Kind kind,
            T defaultValue, Extract extract) {
    if (!db) return defaultValue;
    StatementUse use(read);
    BindText(read, 1, key);
    sqlite3_bind_int(read, 2, static_cast<int>(kind));
    switch (use.Step()) {
    case SQLITE_ROW:
        return extract(read);
    case SQLITE_DONE:
        return defaultValue;
    default:
        Log::Error("Cannot read " + Quoted(key) + " from settings store " + Quoted(file) + ": " +
                       sqlite3_errmsg(db),
                   LogContext);
        return defaultValue;
    }
}

} // namespace

SettingsStore::~SettingsStore() {
    Close();
    if (CurrentStore() == this) CurrentStore() = nullptr;
}

void SettingsStore::Open(const std::filesystem::path& path) {
    Close();
    _file = path.string();
    _inMemory = false;
    Connection connection;
    if (LooksLikeDatabase(path)) {
        connection = Connect(_file);
    } else {
        connection.error = "file is not a database";
        connection.failedCheck = true;
    }
    if (!connection.db) {
        const std::string reason = connection.error;
        std::error_code error;
        const bool isFile = std::filesystem::is_regular_file(path, error);
        if (isFile && !connection.Damaged() && !connection.InUse()) {
            // Healthy but not writable: play with what it holds and leave it as it is.
            connection = ReadIntoMemory(_file);
            if (connection.db) {
                _inMemory = true;
                Log::Error("Settings store " + Quoted(_file) + " cannot be written (" + reason +
                               "): playing with its saved entries, changes are kept in memory for this run "
                               "and the file is left as it is",
                           LogContext);
            }
        }
        if (!connection.db)
            Log::Error("Cannot open settings store " + Quoted(_file) + ": " + reason, LogContext);
        // Only a file is moved: a folder at that path is not ours to rename.
        if (!connection.db && connection.Damaged() && isFile) {
            std::string moveError;
            if (auto aside = MoveAside(path, moveError); !aside) {
                Log::Error("Cannot move settings store " + Quoted(_file) + " aside: " + moveError,
                           LogContext);
            } else {
                Log::Error("Kept the unusable settings store as " + Quoted(aside->string()) +
                               "; starting an empty one",
                           LogContext);
                connection = Connect(_file);
                if (!connection.db)
                    Log::Error("Cannot create settings store " + Quoted(_file) + ": " + connection.error,
                               LogContext);
            }
        }
    }
    if (!connection.db) {
        connection = Connect(InMemory);
        _inMemory = true;
        if (connection.db)
            Log::Error("Settings are kept in memory only for this run: changes will not be saved to " +
                           Quoted(_file),
                       LogContext);
        else
            Log::Error("Cannot open an in-memory settings store: " + connection.error, LogContext);
    }
    _db = connection.db;
    _statements = connection.statements;
}

void SettingsStore::Close() {
    if (!_db) return;
    Disconnect(_db, _statements);
    _db = nullptr;
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!_db) return false;
    sqlite3_stmt* exists = _statements[Exists];
    StatementUse use(exists);
    BindText(exists, 1, key);
    const int rc = use.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Cannot look up " + Quoted(key) + " in settings store " + Quoted(_file) + ": " +
                       sqlite3_errmsg(_db),
                   LogContext);
    return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(std::string_view key) {
    Write(Remove, key, [key](sqlite3_stmt* remove) { BindText(remove, 1, key); });
}

void SettingsStore::DeleteAll() {
    Write(RemoveAll, "*", [](sqlite3_stmt*) {});
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return ReadEntry(_db, _statements[Read], _file, key, Kind::Int, defaultValue, [&](sqlite3_stmt* row) {
        constexpr auto lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
        switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 stored = sqlite3_column_int64(row, 0);
            if (stored >= lowest && stored <= highest) return static_cast<int>(stored);
            const int nearest = stored < lowest ? lowest : highest;
            Log::Error("Settings store " + Quoted(_file) + " holds " + std::to_string(stored) + " under " +
                           Quoted(key) + ", beyond a 32-bit integer: read as " + std::to_string(nearest),
                       LogContext);
            return nearest;
        }
        case SQLITE_FLOAT: {
            const double stored = sqlite3_column_double(row, 0);
            const int nearest = stored <= lowest    ? lowest
                                : stored >= highest ? highest
                                                    : static_cast<int>(std::lround(stored));
            Log::Error("Settings store " + Quoted(_file) + " holds the fraction " + std::to_string(stored) +
                           " under the integer " + Quoted(key) + ": read as " + std::to_string(nearest),
                       LogContext);
            return nearest;
        }
        default:
            Log::Error("Settings store " + Quoted(_file) + " holds no number under the integer " +
                           Quoted(key) + ": read as its default",
                       LogContext);
            return defaultValue;
        }
    });
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return ReadEntry(_db, _statements[Read], _file, key, Kind::Float, defaultValue, [&](sqlite3_stmt* row) {
        switch (sqlite3_column_type(row, 0)) {
        // SQLite stores a NaN as NULL.
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double stored = sqlite3_column_double(row, 0);
            constexpr double highest = std::numeric_limits<float>::max();
            if (!std::isfinite(stored) || std::abs(stored) <= highest) return static_cast<float>(stored);
            Log::Error("Settings store " + Quoted(_file) + " holds " + std::to_string(stored) + " under " +
                           Quoted(key) + ", beyond a 32-bit float: read as the largest one",
                       LogContext);
            return static_cast<float>(std::copysign(highest, stored));
        }
        default:
            Log::Error("Settings store " + Quoted(_file) + " holds no number under the float " + Quoted(key) +
                           ": read as its default",
                       LogContext);
            return defaultValue;
        }
    });
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ReadEntry(_db, _statements[Read], _file, key, Kind::String, std::string(defaultValue),
                     [&](sqlite3_stmt* row) {
                         const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                         if (!text) return std::string(defaultValue);
                         return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
                     });
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Write(Upsert, key, [&](sqlite3_stmt* upsert) {
        BindText(upsert, 1, key);
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(upsert, 3, value);
    });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Write(Upsert, key, [&](sqlite3_stmt* upsert) {
        BindText(upsert, 1, key);
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(upsert, 3, value);
    });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(Upsert, key, [&](sqlite3_stmt* upsert) {
        BindText(upsert, 1, key);
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::String));
        BindText(upsert, 3, value);
    });
}

bool SettingsStore::Step(std::size_t statement, const Binder& bind) {
    StatementUse use(_statements[statement]);
    bind(_statements[statement]);
    return use.Step() == SQLITE_DONE;
}

void SettingsStore::Write(std::size_t statement, std::string_view key, const Binder& bind) {
    if (!_db) {
        Log::Error("Settings store is not open: " + Quoted(key) + " is not written", LogContext);
        return;
    }
    if (Step(statement, bind)) return;
    const std::string refusal = sqlite3_errmsg(_db);
    if (!_inMemory) {
        // The device refused (a full disk, say): the run goes on with its changes in memory, and the file
        // keeps everything committed before.
        Connection memory = CopyIntoMemory(_db);
        if (memory.db) {
            Disconnect(_db, _statements);
            _db = memory.db;
            _statements = memory.statements;
            _inMemory = true;
            Log::Error("Settings store " + Quoted(_file) + " refused to write " + Quoted(key) + ": " +
                           refusal + "; changes are kept in memory for the rest of this run",
                       LogContext);
            if (Step(statement, bind)) return;
        }
    }
    Log::Error("Settings store " + Quoted(_file) + " refused to write " + Quoted(key) + ": " +
                   sqlite3_errmsg(_db) + "; the change is lost",
               LogContext);
}

void SettingsStore::Flush() {
    if (!_db || _inMemory) return;
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        Log::Error("Cannot checkpoint settings store " + Quoted(_file) + ": " + sqlite3_errmsg(_db),
                   LogContext);
}

SettingsStore* SettingsStore::Current() {
    return CurrentStore();
}

void SettingsStore::SetCurrent(SettingsStore* store) {
    CurrentStore() = store;
}

} // namespace Engine
