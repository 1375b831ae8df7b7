#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The device's persisted key-value settings: typed entries (32-bit int, 32-bit float, string) under string
// keys, kept in an SQLite database file. An entry keeps the kind it was written with; reading it as another
// kind gives the caller's default. Every write is committed before it returns.
//
// Only a file whose content cannot be read is damaged: it is renamed to "<file>.corrupt-<n>" (never
// deleted) and an empty store takes its place. A healthy file that cannot be written (read-only, in a folder
// without write access, on a full disk) is read into memory: the run plays with its entries, keeps its
// changes in memory, and the file is left as it is. A write the device refuses later does the same from
// then on. When nothing can be read the store lives in memory, empty, for this run. Each case logs one
// error. Nothing throws: a read error logs and gives the default, a value out of its kind's range reads as
// the nearest one it can hold (logged), a write that cannot be kept even in memory is logged. Main loop
// only.
class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Closes any open database first.
    void Open(const std::filesystem::path& path);
    void Close();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void SetString(std::string_view key, std::string_view value);

    // Writes committed entries into the database file itself (WAL checkpoint) and syncs it.
    void Flush();
    // True when changes of this run are not reaching the file (see above).
    bool KeepsChangesInMemory() const { return _db && _inMemory; }

    // The process's store, as found by code that has no reference to it. A store clears itself from here
    // when destroyed.
    static SettingsStore* Current();
    static void SetCurrent(SettingsStore* store);

private:
    static constexpr std::size_t StatementCount = 5;

    using Binder = std::function<void(sqlite3_stmt*)>;
    // Binds and steps one write statement; true when it was done.
    bool Step(std::size_t statement, const Binder& bind);
    // A write; when the file refuses it, the store moves to memory and writes there (logged).
    void Write(std::size_t statement, std::string_view key, const Binder& bind);

    sqlite3* _db = nullptr;
    bool _inMemory = false;
    std::array<sqlite3_stmt*, StatementCount> _statements{};
    std::string _file;
};

} // namespace Engine
