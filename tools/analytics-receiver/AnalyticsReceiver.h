#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
namespace httplib {
class Server;
}

namespace Velmora::Tools {

// One session record as it arrived.
struct ReceivedSession {
    std::string key;
    std::string contentType;
    std::string body;
    bool duplicate = false; // a record with this key was already stored
};

// The maker's local stand-in for the analytics server, for development: accepts
// POST /v6/analytics/session on a loopback address, checks the body is JSON with a session.key,
// stores each record once per key in an SQLite file and answers 200. Not the production server.
class AnalyticsReceiver {
public:
    static constexpr const char* Path = "/v6/analytics/session";

    explicit AnalyticsReceiver(const std::filesystem::path& database);
    ~AnalyticsReceiver();
    AnalyticsReceiver(const AnalyticsReceiver&) = delete;
    AnalyticsReceiver& operator=(const AnalyticsReceiver&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Binds 127.0.0.1:port (0: any free port). The port, or -1.
    int Bind(int port);
    // Answers requests until Stop() (from another thread); returns at once when not bound.
    void Serve();
    void Stop();

    // Called for every accepted record, from the server's threads. Set before Serve().
    std::function<void(const ReceivedSession&)> onSession;

    std::vector<std::string> StoredKeys() const;

private:
    // Stores the record unless its key is stored already (then marks it duplicate).
    bool Store(ReceivedSession& session);

    std::unique_ptr<httplib::Server> server_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    bool bound_ = false;
};

} // namespace Velmora::Tools
