/*
 * Runs an HTTP endpoint that checks posted session records and keeps them in SQLite. The
 * constructor opens the database and registers the handlers; Bind must then succeed before Serve
 * does anything, and Stop makes Serve return. A POST passes the origin, type and size checks, then
 * parsing and the insert, and each of these steps can end it with an error answer. Handlers run on
 * the server's worker threads and share one database connection, which mutex_ guards.
 */
#include "tools/analytics-receiver/AnalyticsReceiver.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/socket.h>

namespace Velmora::Tools {
namespace {

// The primary key is what lets the insert in Store skip a repeated record, and IF NOT EXISTS keeps
// the records of earlier runs.
constexpr const char* Schema = "PRAGMA journal_mode = WAL;"
                               "CREATE TABLE IF NOT EXISTS sessions (key TEXT PRIMARY KEY NOT NULL, "
                               "received_at TEXT NOT NULL, body TEXT NOT NULL);";

std::string NowUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void Answer(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so text must stay alive and
    // unchanged until the statement has run. Passing the size keeps a key with a NUL inside whole.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace

AnalyticsReceiver::AnalyticsReceiver(const std::filesystem::path& database, AllowedOrigins origins)
    : server_(std::make_unique<httplib::Server>()), origins_(std::move(origins)) {
    if (sqlite3_open(database.string().c_str(), &db_) != SQLITE_OK ||
        sqlite3_busy_timeout(db_, BusyTimeoutMs) != SQLITE_OK ||
        sqlite3_exec(db_, Schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // sqlite3_open can hand back a handle even when it fails, so it is closed here. The null
        // db_ then makes IsOpen false and Bind return -1.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    server_->set_payload_max_length(MaxBody);
    // Sessions come minutes apart: one request per connection, so stopping never waits on an
    // idle one. A connection that stays silent is dropped soon, and there are workers enough that
    // a crowd of such connections leaves room for real posts.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(ReadTimeoutSeconds);
    server_->set_read_timeout(ReadTimeoutSeconds);
    server_->new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    // Setting this callback replaces the library's own, so its defaults are applied by hand. It
    // runs while Bind creates the socket and keeps the descriptor that the listen call there
    // needs.
    server_->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        listening_ = socket;
    });
    // Taking a ContentReader means the body is not read before the handler runs, so Receive can
    // refuse a request on its headers alone.
    server_->Post(Path, [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& read) { Receive(request, response, read); });
    server_->Options(Path, [this](const httplib::Request& request, httplib::Response& response) {
        Preflight(request, response);
    });
}

AnalyticsReceiver::~AnalyticsReceiver() {
    // The thread running Serve must have been joined before destruction, since a handler still at
    // work would use db_ after it is closed.
    Stop();
    if (db_) sqlite3_close(db_);
}

int AnalyticsReceiver::Bind(int port) {
    if (!db_) return -1;
    // With port 0 the number the system picked is written back into port, so the caller gets the
    // real one; Bind(8765) returns 8765.
    const bool ok = port == 0 ? (port = server_->bind_to_any_port("127.0.0.1")) > 0
                              : server_->bind_to_port("127.0.0.1", port);
    // The library listens with a short queue; connections arriving while every worker is busy
    // wait in a longer one instead of being refused.
    if (ok) ::listen(listening_, Backlog);
    bound_ = ok;
    return ok ? port : -1;
}

void AnalyticsReceiver::Serve() {
    if (bound_) server_->listen_after_bind();
}

void AnalyticsReceiver::Stop() {
    server_->stop();
}

void AnalyticsReceiver::Receive(const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& read) {
    // Comes first so that the error answers below also carry the CORS headers, without which a
    // browser hides the answer from an allowed page.
    if (!AdmitOrigin(request, response)) return;
    const std::string contentType = request.get_header_value("Content-Type");
    // Only the start is compared, so "application/json; charset=utf-8" passes too.
    if (contentType.rfind("application/json", 0) != 0)
        return Answer(response, 415, {{"error", "the body must be application/json"}});
    // A missing header reads as 0 and leaves the limit to the counting below. A declared length of
    // 8388609 is refused before the body is read; 8388608 is still accepted.
    if (request.get_header_value<std::uint64_t>("Content-Length") > MaxBody)
        return Answer(response, 413, {{"error", "the body is too large"}});
    // Read piece by piece, so a body sent in chunks or compressed is held to the same bound.
    std::string body;
    bool tooLarge = false;
    const bool complete = read([&](const char* data, std::size_t size) {
        tooLarge = body.size() + size > MaxBody;
        if (!tooLarge) body.append(data, size);
        return !tooLarge;
    });
    // Returning false from the callback also makes read report failure, so this test must precede
    // the one on complete, or the oversized body would be answered 400.
    if (tooLarge) return Answer(response, 413, {{"error", "the body is too large"}});
    if (!complete) return Answer(response, 400, {{"error", "the body could not be read"}});

    std::string error;
    auto session = ReceivedSession::Read(std::move(body), error);
    if (!session) return Answer(response, 400, {{"error", error}});
    session->contentType = contentType;
    if (!Store(*session)) return Answer(response, 500, {{"error", "the session could not be stored"}});
    Answer(response, 200, {{"key", session->key}, {"duplicate", session->duplicate}});
    // The answer is only filled in so far and goes out after this handler returns, so a slow
    // callback delays the client. The lock is no longer held, so several workers may be in the
    // callback at once.
    if (onSession) onSession(*session);
}

void AnalyticsReceiver::Preflight(const httplib::Request& request, httplib::Response& response) const {
    // AdmitOrigin lets a request without Origin through, so that case has to be refused before
    // calling it.
    if (!request.has_header("Origin"))
        return Answer(response, 400, {{"error", "a preflight needs an Origin"}});
    if (!AdmitOrigin(request, response)) return;
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "POST");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
}

bool AnalyticsReceiver::AdmitOrigin(const httplib::Request& request, httplib::Response& response) const {
    // The game itself sends no Origin; a browser always does.
    if (!request.has_header("Origin")) return true;
    const std::string origin = request.get_header_value("Origin");
    // Set before the verdict, so a cache knows that allowed and refused answers alike depend on
    // the Origin.
    response.set_header("Vary", "Origin");
    if (!origins_.Allows(origin)) {
        Answer(response, 403, {{"error", "this page may not post sessions here"}});
        return false;
    }
    response.set_header("Access-Control-Allow-Origin", origin);
    return true;
}

bool AnalyticsReceiver::Store(ReceivedSession& session) {
    // Held to the end because sqlite3_errmsg and sqlite3_changes report on the connection's latest
    // call, which could otherwise be another worker's.
    std::lock_guard lock(mutex_);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO sessions (key, received_at, body) VALUES (?1, ?2, ?3)", -1,
                       &insert, nullptr);
    const std::string now = NowUtc();
    BindText(insert, 1, session.key);
    BindText(insert, 2, now);
    BindText(insert, 3, session.body);
    const bool stepped = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    if (!stepped) {
        std::fprintf(stderr, "analytics-receiver: cannot store session %s: %s\n",
                     Escaped(session.key).c_str(), sqlite3_errmsg(db_));
        return false;
    }
    // An ignored insert also ends in SQLITE_DONE, and only the row count tells it apart: posting
    // key "a" twice gives 1, then 0, and the first body stays stored.
    session.duplicate = sqlite3_changes(db_) == 0;
    return true;
}

std::vector<std::string> AnalyticsReceiver::StoredKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (!db_) return keys;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key FROM sessions ORDER BY rowid", -1, &select, nullptr);
    // Pointer and byte count together bring back a key with a NUL inside whole.
    while (sqlite3_step(select) == SQLITE_ROW)
        keys.emplace_back(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    sqlite3_finalize(select);
    return keys;
}

} // namespace Velmora::Tools
