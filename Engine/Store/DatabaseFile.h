#pragma once
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace Engine {

// What the stores built on SQLite files share: telling a damaged file from one that is only out of
// reach, and keeping a damaged one aside.

struct CheckFailure {
    std::string complaint; // the first, on one line
    bool damaged;          // the content is wrong, rather than out of reach (a file that cannot be opened)
};

// SQLite's answer that the content itself is wrong (not a database, corrupt), rather than out of reach.
bool IsDamagedCode(int errorCode);

// PRAGMA quick_check on an open connection; empty when it passes.
std::optional<CheckFailure> QuickCheckFailure(sqlite3* db);

// A URI for file, so query parameters can be given; '%', '?' and '#' in the path are escaped.
std::string FileUri(const std::string& file, const char* parameters);

// Renames file (and its WAL and shared-memory companions, so the kept copy opens as it was) to the first
// free "<file>.corrupt-<n>". The new name, or empty with error set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

} // namespace Engine
