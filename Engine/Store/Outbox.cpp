/*
 * Keeps records waiting for delivery in a SQLite table, so they outlast the run that made them.
 * Open tries a writable connection, then a read-only one, and sets a damaged file aside to start
 * an empty one. Add stores or replaces a record by key and drops the oldest past the limits;
 * Oldest hands out the next record, and Remove takes it out once delivered. Ids whose deletion was
 * refused stay in delivered_, and the queries for waiting records leave them out.
 */
#include "Engine/Store/Outbox.h"

#include "Engine/Log.h"
#include "Engine/Store/DatabaseFile.h"

#include <sqlite3.h>

namespace Engine {
namespace {

constexpr std::string_view LogContext = "Outbox";

// FULL sync: a record is on disk before its upload starts. Records are few (one per session).
constexpr const char* Setup = "PRAGMA journal_mode = WAL;"
                              "PRAGMA synchronous = FULL;"
                              "CREATE TABLE IF NOT EXISTS outbox ("
                              "id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL UNIQUE, "
                              "path TEXT NOT NULL, body TEXT NOT NULL);";

// Another connection opening or closing the file makes it busy for a moment, not unusable.
constexpr int BusyWaitMs = 2000;

// A file whose free pages are more than half of it, and at least this much, is compacted.
constexpr sqlite3_int64 CompactFreeBytes = 1 << 20;

// Prepared, stepped and finalised in one scope.
class Statement {
public:
    // A failed prepare leaves statement_ null, which Step turns into SQLITE_ERROR.
    Statement(sqlite3* db, const std::string& sql) {
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_STATIC makes no copy, so the text must live until the last step. An empty view may
    // hold a null pointer, which SQLite would bind as NULL; hence the literal.
    Statement& Bind(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    // Takes the length from SQLite, so a zero byte inside the text does not cut it; NULL reads as
    // empty.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : "";
    }
    // Expects the columns in the order id, key, path, body.
    OutboxRecord Record() const { return {Int(0), Text(1), Text(2), Text(3)}; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Runs one statement to its end; true when it was done.
bool Step(sqlite3* db, const std::string& sql) {
    Statement statement(db, sql);
    return statement.Step() == SQLITE_DONE;
}

int64_t Pragma(sqlite3* db, const char* name) {
    Statement pragma(db, std::string("PRAGMA ") + name);
    return pragma.Step() == SQLITE_ROW ? pragma.Int(0) : 0;
}

// Record ids as SQL: "1,2,3".
std::string IdList(const std::set<int64_t>& ids) {
    std::string list;
    for (int64_t id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// A null db means the attempt failed. There is no destructor: whoever takes db must close it.
struct Connection {
    sqlite3* db = nullptr;
    std::string error;
    bool damaged = false;
};

// Takes error by value, so a message owned by the connection is copied before the close. Closing a
// null db does nothing.
Connection Fail(Connection connection, std::string error, bool damaged) {
    connection.error = std::move(error);
    connection.damaged = damaged;
    sqlite3_close(connection.db);
    connection.db = nullptr;
    return connection;
}

// Opens and checks file; location is the file or a URI for it (with flags saying so).
Connection Connect(const std::string& location, int flags, const char* setup) {
    Connection connection;
    // SQLite usually hands back a handle even when opening fails; it carries the message and still
    // has to be closed.
    if (sqlite3_open_v2(location.c_str(), &connection.db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return Fail(connection, connection.db ? sqlite3_errmsg(connection.db) : "cannot open",
                    connection.db && IsDamagedCode(sqlite3_errcode(connection.db)));
    // Set before the setup, whose statements may already meet a lock.
    sqlite3_busy_timeout(connection.db, BusyWaitMs);
    if (setup && sqlite3_exec(connection.db, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(connection, sqlite3_errmsg(connection.db), IsDamagedCode(sqlite3_errcode(connection.db)));
    if (auto failure = QuickCheckFailure(connection.db))
        return Fail(connection, failure->complaint, failure->damaged);
    return connection;
}

Connection ConnectWritable(const std::string& file) {
    return Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Setup);
}

// A healthy file that cannot be written, for reading. A write-ahead log needs its index file,
// which a full disk or a folder without write access may not let SQLite create; the file is then
// read as it stands.
Connection ConnectReadOnly(const std::string& file) {
    Connection connection;
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        connection = Connect(FileUri(file, parameters), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (connection.db) {
            // Proves that the table can be read; an empty one answers SQLITE_DONE and passes too.
            Statement table(connection.db, "SELECT 1 FROM outbox LIMIT 1");
            const int rc = table.Step();
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) return connection;
            // Not marked as damaged, so the next way of opening is tried.
            connection = Fail(connection, sqlite3_errmsg(connection.db), false);
        }
        if (connection.damaged) return connection;
    }
    return connection;
}

} // namespace

Outbox::~Outbox() {
    Close();
}

bool Outbox::Open(const std::filesystem::path& file, OutboxLimits limits) {
    Close();
    file_ = file.string();
    limits_ = limits;
    Connection connection = ConnectWritable(file_);
    if (connection.db) {
        db_ = connection.db;
        return true;
    }
    Log::Error("Cannot open the outbox '" + file_ + "': " + connection.error, LogContext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("No outbox this run: records cannot be kept", LogContext);
        return false;
    }
    if (!connection.damaged) {
        // Healthy but not writable: what it holds can still be delivered.
        connection = ConnectReadOnly(file_);
        if (connection.db) {
            db_ = connection.db;
            readOnly_ = true;
            Log::Error("The outbox '" + file_ +
                           "' cannot be written: its records are sent, new ones are not kept this run",
                       LogContext);
            return true;
        }
    }
    // Tested anew rather than as an else, since the read-only attempt may have been the one to
    // find the damage.
    if (connection.damaged) {
        std::string error;
        if (auto aside = MoveAside(file, error)) {
            Log::Error("Kept the unusable outbox as '" + aside->string() + "'; starting an empty one",
                       LogContext);
            connection = ConnectWritable(file_);
            db_ = connection.db;
        } else {
            Log::Error("Cannot move the outbox '" + file_ + "' aside: " + error, LogContext);
        }
    }
    if (!db_) Log::Error("No outbox this run: records cannot be kept", LogContext);
    return db_ != nullptr;
}

void Outbox::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    readOnly_ = false;
    // Records whose deletion was refused count as waiting again after the next Open.
    delivered_.clear();
}

std::string Outbox::WaitingOnly() const {
    // Starts with AND, so a query needs a WHERE before it; Count, Bytes and All use "WHERE 1" for
    // that.
    return delivered_.empty() ? "" : " AND id NOT IN (" + IdList(delivered_) + ")";
}

bool Outbox::Add(const std::string& key, const std::string& path, const std::string& body) {
    if (!Writable()) return false;
    // A key already stored keeps its id and so its place in the sending order.
    Statement upsert(db_, "INSERT INTO outbox (key, path, body) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET path = excluded.path, body = excluded.body");
    if (upsert.Bind(1, key).Bind(2, path).Bind(3, body).Step() != SQLITE_DONE) {
        Log::Error("Cannot store record " + key + " in the outbox: " + sqlite3_errmsg(db_), LogContext);
        return false;
    }
    Trim();
    return true;
}

// Counts records and sums body bytes from the newest back, then deletes from the first one past a
// limit. With maxRecords 3 and ids 1 to 5, id 2 is fourth, so 1 and 2 go. With maxBytes 100 and
// bodies of 60, 50 and 10 bytes, newest first, the sums are 60, 110 and 120, so only the 60 stays.
// The newest record is kept whatever its size.
void Outbox::Trim() {
    int64_t newestDropped = 0;
    std::string oldestKey;
    {
        // Newest first, the records past either bound are all older than the newest of them.
        Statement past(db_, "SELECT id FROM ("
                            "SELECT id, ROW_NUMBER() OVER newest AS n, "
                            "SUM(LENGTH(CAST(body AS BLOB))) OVER newest AS total "
                            "FROM outbox WINDOW newest AS (ORDER BY id DESC)) "
                            "WHERE n > 1 AND (n > ?1 OR total > ?2) LIMIT 1");
        past.Bind(1, static_cast<int64_t>(limits_.maxRecords))
            .Bind(2, static_cast<int64_t>(limits_.maxBytes));
        if (past.Step() != SQLITE_ROW) return;
        newestDropped = past.Int(0);
        Statement oldest(db_, "SELECT key FROM outbox ORDER BY id LIMIT 1");
        if (oldest.Step() == SQLITE_ROW) oldestKey = oldest.Text(0);
        Statement drop(db_, "DELETE FROM outbox WHERE id <= ?1");
        if (drop.Bind(1, newestDropped).Step() != SQLITE_DONE) {
            Log::Error("Cannot drop the oldest records of the full outbox: " +
                           std::string(sqlite3_errmsg(db_)),
                       LogContext);
            return;
        }
    }
    std::erase_if(delivered_, [&](int64_t id) { return id <= newestDropped; });
    Log::Warning("The outbox is full (" + std::to_string(limits_.maxRecords) + " records or " +
                     std::to_string(limits_.maxBytes) + " bytes): dropped its " +
                     std::to_string(sqlite3_changes(db_)) + " oldest record(s), from " + oldestKey,
                 LogContext);
    // The statements above are finalised by now; VACUUM refuses to run while another is unfinished
    // on the connection.
    CompactIfSparse();
}

// Both bounds must be met. With 4096-byte pages, 600 free of 1000 is over half and 2457600 bytes,
// so it compacts; 250 free of 400 is over half too, but its 1024000 bytes fall short of 1048576.
void Outbox::CompactIfSparse() {
    const sqlite3_int64 pages = Pragma(db_, "page_count"), free = Pragma(db_, "freelist_count");
    if (free * 2 <= pages || free * Pragma(db_, "page_size") < CompactFreeBytes) return;
    // In WAL mode VACUUM writes the new pages to the log; the truncating checkpoint brings them
    // into the file and empties the log.
    if (sqlite3_exec(db_, "VACUUM; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Warning("Cannot compact the outbox: " + std::string(sqlite3_errmsg(db_)), LogContext);
}

std::optional<OutboxRecord> Outbox::Oldest(std::string_view skipKey) const {
    if (!db_) return std::nullopt;
    Statement select(db_, "SELECT id, key, path, body FROM outbox WHERE key <> ?1" + WaitingOnly() +
                              " ORDER BY id LIMIT 1");
    if (select.Bind(1, skipKey).Step() != SQLITE_ROW) return std::nullopt;
    return select.Record();
}

bool Outbox::Remove(int64_t id) {
    if (!db_) return false;
    // Noted first, so a refused deletion still hides the record: if removing 4 fails, Oldest skips
    // it, and removing 5 later deletes "4,5" together. AUTOINCREMENT never reuses an id, so a held
    // id cannot hide a newer record.
    delivered_.insert(id);
    // Removals refused before go with this one.
    if (readOnly_ || !Step(db_, "DELETE FROM outbox WHERE id IN (" + IdList(delivered_) + ")")) {
        Log::Error("Cannot remove a delivered record from the outbox: " +
                       std::string(readOnly_ ? "it is open for reading only" : sqlite3_errmsg(db_)) +
                       "; it counts as delivered for this run",
                   LogContext);
        return false;
    }
    delivered_.clear();
    CompactIfSparse();
    return true;
}

std::size_t Outbox::Count() const {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM outbox WHERE 1" + WaitingOnly());
    return count.Step() == SQLITE_ROW ? static_cast<std::size_t>(count.Int(0)) : 0;
}

std::size_t Outbox::Bytes() const {
    if (!db_) return 0;
    // The cast makes LENGTH count bytes instead of characters, as in Trim. SUM over no rows is
    // NULL, hence COALESCE.
    Statement bytes(db_, "SELECT COALESCE(SUM(LENGTH(CAST(body AS BLOB))), 0) FROM outbox WHERE 1" +
                             WaitingOnly());
    return bytes.Step() == SQLITE_ROW ? static_cast<std::size_t>(bytes.Int(0)) : 0;
}

std::vector<OutboxRecord> Outbox::All() const {
    std::vector<OutboxRecord> records;
    if (!db_) return records;
    Statement select(db_, "SELECT id, key, path, body FROM outbox WHERE 1" + WaitingOnly() + " ORDER BY id");
    while (select.Step() == SQLITE_ROW)
        records.push_back(select.Record());
    return records;
}

} // namespace Engine
