#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Engine {

struct OutboxLimits {
    std::size_t maxRecords = 500;
    std::size_t maxBytes = 5 * 1024 * 1024; // of bodies
    std::size_t maxRejected = 20;           // records kept aside after a refusal, newest kept
};

struct OutboxRecord {
    int64_t id = 0; // grows with each record: oldest first
    std::string key, path, body;
};

// A record its receiver refused for good, kept aside for inspection.
struct RejectedRecord {
    std::string key, path, body;
    long status = 0;
    std::string reason;
};

// A durable queue of records waiting to be delivered, in an SQLite file: each Add is committed
// (and synced) before it returns, so a record survives a crash or a kill right after. A record is
// kept until Remove. Past its bounds the queue drops its oldest records, one log line each; the
// newest record is always kept. A file that is not a usable database is renamed
// "<file>.corrupt-<n>" and a new queue starts; if even that fails the queue is closed and Add
// returns false. Main loop only.
class Outbox {
public:
    // rejectedTable: the table (in the same file) where refused records are kept aside.
    explicit Outbox(std::string rejectedTable = "rejected") : rejectedTable_(std::move(rejectedTable)) {}
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    bool Open(const std::filesystem::path& file, OutboxLimits limits = {});
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // A key already queued keeps its first record. False when nothing could be stored.
    bool Add(const std::string& key, const std::string& path, const std::string& body);
    std::optional<OutboxRecord> Oldest() const;
    void Remove(int64_t id);
    // Takes the record out of the queue into the rejected table, in one transaction; that table
    // keeps the newest OutboxLimits::maxRejected. False (logged) when it could not be moved.
    bool Reject(int64_t id, long status, const std::string& reason);
    std::vector<RejectedRecord> Rejected() const; // oldest first
    std::size_t Count() const;
    std::size_t Bytes() const;
    std::vector<OutboxRecord> All() const;

private:
    void Trim();

    sqlite3* db_ = nullptr;
    std::string rejectedTable_;
    std::string file_;
    OutboxLimits limits_;
};

} // namespace Engine
