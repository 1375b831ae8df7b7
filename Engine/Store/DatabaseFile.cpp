/*
 * Sorts SQLite failures into damaged content and files out of reach, builds URIs for opening, and
 * renames a damaged file together with its companions. The check needs an open connection; close
 * it before moving the file.
 */
#include "Engine/Store/DatabaseFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

namespace Engine {

bool IsDamagedCode(int errorCode) {
    // Extended codes keep the primary one in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = errorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::optional<CheckFailure> QuickCheckFailure(sqlite3* db) {
    auto damagedCode = [db] { return IsDamagedCode(sqlite3_errcode(db)); };
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return CheckFailure{sqlite3_errmsg(db), damagedCode()};
    std::optional<CheckFailure> failure;
    // A sound database answers with the single row "ok"; otherwise the first row already names a
    // problem.
    const int rc = sqlite3_step(check);
    if (rc != SQLITE_ROW)
        failure = CheckFailure{sqlite3_errmsg(db), damagedCode()};
    else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
             !text || std::string_view(text) != "ok")
        failure = CheckFailure{text ? text : "integrity check failed", true};
    // The complaint is copied by now; the column text dies with the statement.
    sqlite3_finalize(check);
    if (failure) {
        std::string& complaint = failure->complaint;
        std::replace(complaint.begin(), complaint.end(), '\n', ' ');
        constexpr std::size_t longest = 200;
        if (complaint.size() > longest) complaint.resize(longest);
    }
    return failure;
}

std::string FileUri(const std::string& file, const char* parameters) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            // High half of the byte, then the low: '#' is 0x23 and becomes "%23".
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    // The main file goes first; if that fails, the companions stay beside it.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        // SQLite finds these by name, so "a.db-wal" must become "a.db.corrupt-1-wal".
        std::filesystem::path from = file, to = aside;
        from += companion;
        to += companion;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    return aside;
}

} // namespace Engine
