#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The device's persisted key-value settings: typed entries (32-bit int, 32-bit float, string) under string
// keys, kept in an SQLite database file. An entry keeps the kind it was written with; reading it as another
// kind gives the caller's default. Every write is committed before it returns.
//
// A file that cannot be opened or is corrupt is renamed to "<file>.corrupt-<n>" (never deleted) and an empty
// store takes its place; when even that fails the store lives in memory for this run. Either way an error is
// logged and the store works. Reads never fail (a read error logs and gives the default); a write the
// database refuses throws std::runtime_error. Main loop only.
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

    // The process's store, as found by code that has no reference to it. A store clears itself from here
    // when destroyed.
    static SettingsStore* Current();
    static void SetCurrent(SettingsStore* store);

private:
    static constexpr std::size_t StatementCount = 5;

    // The statement for a write; throws when no database is open.
    sqlite3_stmt* Writable(std::size_t statement, std::string_view key) const;
    // Steps a bound write statement; throws when the database refuses it.
    void Commit(sqlite3_stmt* statement, std::string_view key);

    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, StatementCount> _statements{};
    std::string _file;
};

} // namespace Engine
