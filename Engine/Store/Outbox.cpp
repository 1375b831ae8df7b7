#include "Engine/Store/Outbox.h"

#include "Engine/Log.h"
#include "Engine/Store/StartupSync.h"

#include <sqlite3.h>

namespace Engine {
namespace {

constexpr std::string_view LogContext = "Outbox";

// FULL sync: a record is on disk before its upload starts. Records are few (one per session).
// The level is set first (StartupSync), so that creating the file can wait for the first paint.
constexpr const char* SyncLevel = "FULL";
constexpr const char* Setup = "PRAGMA journal_mode = WAL;"
                              "CREATE TABLE IF NOT EXISTS outbox ("
                              "id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL UNIQUE, "
                              "path TEXT NOT NULL, body TEXT NOT NULL);";

// Prepared, stepped and finalised in one scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : "";
    }
    OutboxRecord Record() const { return {Int(0), Text(1), Text(2), Text(3)}; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

sqlite3* Connect(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK &&
        StartupSync::Apply(db, SyncLevel) &&
        sqlite3_exec(db, Setup, nullptr, nullptr, nullptr) == SQLITE_OK) {
        Statement check(db, "PRAGMA quick_check");
        if (check.Step() == SQLITE_ROW && check.Text(0) == "ok") return db;
    }
    error = db ? sqlite3_errmsg(db) : "cannot open";
    StartupSync::Forget(db);
    sqlite3_close(db);
    return nullptr;
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) return aside;
    }
}

} // namespace

Outbox::~Outbox() {
    Close();
}

bool Outbox::Open(const std::filesystem::path& file, OutboxLimits limits) {
    Close();
    file_ = file.string();
    limits_ = limits;
    std::string error;
    db_ = Connect(file_, error);
    if (db_) return true;
    Log::Error("Cannot open the outbox '" + file_ + "': " + error, LogContext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        const std::filesystem::path aside = FreeAsideName(file);
        std::filesystem::rename(file, aside, ec);
        for (const char* companion : {"-wal", "-shm"}) {
            std::filesystem::path from = file, to = aside;
            from += companion;
            to += companion;
            std::error_code ignored;
            if (!ec && std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
        }
        if (!ec) {
            Log::Error("Kept the unusable outbox as '" + aside.string() + "'; starting an empty one",
                       LogContext);
            db_ = Connect(file_, error);
        }
    }
    if (!db_) Log::Error("No outbox this run: records cannot be kept", LogContext);
    return db_ != nullptr;
}

void Outbox::Close() {
    if (db_) {
        StartupSync::Forget(db_);
        sqlite3_close(db_);
    }
    db_ = nullptr;
}

bool Outbox::Add(const std::string& key, const std::string& path, const std::string& body) {
    if (!db_) return false;
    Statement insert(db_, "INSERT OR IGNORE INTO outbox (key, path, body) VALUES (?1, ?2, ?3)");
    if (insert.Bind(1, key).Bind(2, path).Bind(3, body).Step() != SQLITE_DONE) {
        Log::Error("Cannot store record " + key + " in the outbox: " + sqlite3_errmsg(db_), LogContext);
        return false;
    }
    Trim();
    return true;
}

void Outbox::Trim() {
    while (Count() > 1 && (Count() > limits_.maxRecords || Bytes() > limits_.maxBytes)) {
        std::optional<OutboxRecord> oldest = Oldest();
        if (!oldest) return;
        Log::Warning("The outbox is full (" + std::to_string(limits_.maxRecords) + " records or " +
                         std::to_string(limits_.maxBytes) + " bytes): dropped its oldest record " +
                         oldest->key,
                     LogContext);
        Remove(oldest->id);
    }
}

std::optional<OutboxRecord> Outbox::Oldest() const {
    if (!db_) return std::nullopt;
    Statement select(db_, "SELECT id, key, path, body FROM outbox ORDER BY id LIMIT 1");
    if (select.Step() != SQLITE_ROW) return std::nullopt;
    return select.Record();
}

void Outbox::Remove(int64_t id) {
    if (!db_) return;
    Statement remove(db_, "DELETE FROM outbox WHERE id = ?1");
    if (remove.Bind(1, id).Step() != SQLITE_DONE)
        Log::Error("Cannot remove a delivered record from the outbox: " + std::string(sqlite3_errmsg(db_)),
                   LogContext);
}

std::size_t Outbox::Count() const {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM outbox");
    return count.Step() == SQLITE_ROW ? static_cast<std::size_t>(count.Int(0)) : 0;
}

std::size_t Outbox::Bytes() const {
    if (!db_) return 0;
    Statement bytes(db_, "SELECT COALESCE(SUM(LENGTH(CAST(body AS BLOB))), 0) FROM outbox");
    return bytes.Step() == SQLITE_ROW ? static_cast<std::size_t>(bytes.Int(0)) : 0;
}

std::vector<OutboxRecord> Outbox::All() const {
    std::vector<OutboxRecord> records;
    if (!db_) return records;
    Statement select(db_, "SELECT id, key, path, body FROM outbox ORDER BY id");
    while (select.Step() == SQLITE_ROW)
        records.push_back(select.Record());
    return records;
}

} // namespace Engine
