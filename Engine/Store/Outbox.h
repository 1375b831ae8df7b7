#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace Engine {

struct OutboxLimits {
    std::size_t maxRecords = 500;
    std::size_t maxBytes = 5 * 1024 * 1024; // of bodies
};

struct OutboxRecord {
    int64_t id = 0; // grows with each record: oldest first
    std::string key, path, body;
};

// A durable queue of records waiting to be delivered, in an SQLite file: each Add is committed
// (and synced) before it returns, so a record survives a crash or a kill right after. A record is
// kept until Remove. Past its bounds the queue drops its oldest records with one log line; the
// newest record is always kept, and a file left mostly empty is compacted.
//
// Only a file whose content cannot be read is damaged: it is renamed "<file>.corrupt-<n>" and a
// new queue starts. A healthy file that cannot be written (read-only, on a full disk) is opened
// for reading: its records can still be delivered, Add returns false. A record delivered but not
// removable is marked delivered for the rest of the run (its removal is tried again with the
// next one). When nothing can be opened the queue is closed and Add returns false. Main loop only.
class Outbox {
public:
    Outbox() = default;
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    bool Open(const std::filesystem::path& file, OutboxLimits limits = {});
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // False when the file is open for reading only this run.
    bool Writable() const { return db_ && !readOnly_; }

    // Stores the record; a key already queued takes the new path and body in its place. False
    // when nothing could be stored.
    bool Add(const std::string& key, const std::string& path, const std::string& body);
    // The oldest record waiting to be delivered, other than skipKey's.
    std::optional<OutboxRecord> Oldest(std::string_view skipKey = {}) const;
    // Removes a delivered record. False when the file refused: the record then counts as
    // delivered for the rest of this run.
    bool Remove(int64_t id);
    // Records waiting to be delivered, and their bodies' size.
    std::size_t Count() const;
    std::size_t Bytes() const;
    std::vector<OutboxRecord> All() const;

private:
    void Trim();
    void CompactIfSparse();
    // " AND id NOT IN (...)" for the records delivered but not removed, or "".
    std::string WaitingOnly() const;

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    std::string file_;
    OutboxLimits limits_;
    std::set<int64_t> delivered_;
};

} // namespace Engine
