#pragma once
#include "tools/analytics-receiver/AllowedOrigins.h"
#include "tools/analytics-receiver/ReceivedSession.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Velmora::Tools {

// The maker's local stand-in for the analytics server, for development: accepts
// POST /v6/analytics/session on a loopback address, checks the body is the game's session record,
// stores each record once per key in an SQLite file and answers 200. Pages of the allowed origins
// may post from a browser (CORS). Not the production server.
class AnalyticsReceiver {
public:
    static constexpr const char* Path = "/v6/analytics/session";
    // The largest body read, however it is sent (with a length, chunked or compressed).
    static constexpr std::size_t MaxBody = 8 * 1024 * 1024;
    // How long a request may stay silent (before it starts, or between its parts), and how long
    // a store waits for another writer of the database.
    static constexpr int ReadTimeoutSeconds = 2;
    static constexpr int BusyTimeoutMs = 5000;
    static constexpr int Workers = 64;
    static constexpr int Backlog = 1024;

    explicit AnalyticsReceiver(const std::filesystem::path& database, AllowedOrigins origins = {});
    ~AnalyticsReceiver();
    AnalyticsReceiver(const AnalyticsReceiver&) = delete;
    AnalyticsReceiver& operator=(const AnalyticsReceiver&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Binds 127.0.0.1:port (0: any free port). The port, or -1.
    int Bind(int port);
    // Answers requests until Stop() (from another thread); returns at once when not bound.
    void Serve();
    void Stop();

    // Called for every stored record (and every duplicate), from the server's threads, after its
    // answer is made. Set before Serve().
    std::function<void(const ReceivedSession&)> onSession;

    std::vector<std::string> StoredKeys() const;

private:
    void Receive(const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& read);
    void Preflight(const httplib::Request& request, httplib::Response& response) const;
    // False (and a 403 answer) for a browser's request from a page not allowed; true otherwise, with
    // the answer's CORS headers set for an allowed page.
    bool AdmitOrigin(const httplib::Request& request, httplib::Response& response) const;
    // Stores the record unless its key is stored already (then marks it duplicate).
    bool Store(ReceivedSession& session);

    std::unique_ptr<httplib::Server> server_;
    AllowedOrigins origins_;
    sqlite3* db_ = nullptr;
    int listening_ = -1; // the listening socket, once bound
    mutable std::mutex mutex_;
    bool bound_ = false;
};

} // namespace Velmora::Tools
