#include "tools/analytics-receiver/AnalyticsReceiver.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <ctime>

namespace Velmora::Tools {
namespace {

constexpr std::size_t MaxBody = 8 * 1024 * 1024;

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

} // namespace

AnalyticsReceiver::AnalyticsReceiver(const std::filesystem::path& database)
    : server_(std::make_unique<httplib::Server>()) {
    if (sqlite3_open(database.string().c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_, Schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    server_->set_payload_max_length(MaxBody);
    // Sessions come minutes apart: one request per connection, so stopping never waits on an
    // idle one.
    server_->set_keep_alive_max_count(1);
    server_->Post(Path, [this](const httplib::Request& request, httplib::Response& response) {
        ReceivedSession session;
        session.contentType = request.get_header_value("Content-Type");
        if (session.contentType.rfind("application/json", 0) != 0)
            return Answer(response, 415, {{"error", "the body must be application/json"}});
        const nlohmann::json record = nlohmann::json::parse(request.body, nullptr, false);
        const nlohmann::json* key = nullptr;
        if (record.is_object() && record.contains("session") && record["session"].is_object() &&
            record["session"].contains("key"))
            key = &record["session"]["key"];
        if (!key || !key->is_string() || key->get<std::string>().empty())
            return Answer(response, 400, {{"error", "expected JSON with a session.key"}});
        session.key = key->get<std::string>();
        session.body = request.body;
        if (!Store(session)) return Answer(response, 500, {{"error", "the session could not be stored"}});
        Answer(response, 200, {{"key", session.key}, {"duplicate", session.duplicate}});
        if (onSession) onSession(session);
    });
}

AnalyticsReceiver::~AnalyticsReceiver() {
    Stop();
    if (db_) sqlite3_close(db_);
}

int AnalyticsReceiver::Bind(int port) {
    if (!db_) return -1;
    const bool ok = port == 0 ? (port = server_->bind_to_any_port("127.0.0.1")) > 0
                              : server_->bind_to_port("127.0.0.1", port);
    bound_ = ok;
    return ok ? port : -1;
}

void AnalyticsReceiver::Serve() {
    if (bound_) server_->listen_after_bind();
}

void AnalyticsReceiver::Stop() {
    server_->stop();
}

bool AnalyticsReceiver::Store(ReceivedSession& session) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO sessions (key, received_at, body) VALUES (?1, ?2, ?3)", -1,
                       &insert, nullptr);
    const std::string now = NowUtc();
    sqlite3_bind_text(insert, 1, session.key.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, now.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, session.body.c_str(), static_cast<int>(session.body.size()), SQLITE_STATIC);
    const bool stepped = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    if (!stepped) {
        std::fprintf(stderr, "analytics-receiver: cannot store session %s: %s\n", session.key.c_str(),
                     sqlite3_errmsg(db_));
        return false;
    }
    session.duplicate = sqlite3_changes(db_) == 0;
    return true;
}

std::vector<std::string> AnalyticsReceiver::StoredKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (!db_) return keys;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key FROM sessions ORDER BY rowid", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    return keys;
}

} // namespace Velmora::Tools
