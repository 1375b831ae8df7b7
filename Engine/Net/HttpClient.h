#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// How a request ended; the numbers match the result codes the tool kit reports.
enum class HttpResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3 };

// Why a request failed, as far as the transfer tells.
enum class HttpFailure { None, Certificate, Tls, Host, Connection, Timeout, Status, Other };

// Bounds and trust of one request. Certificates and host names are always verified; caFile
// only chooses which authorities are trusted (empty: the system's).
struct HttpOptions {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds totalTimeout{15000};
    std::string caFile;
};

// One transfer. Read it once IsDone(): the status, the answer's body, or the error text.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return url_; }
    bool IsDone() const { return result_ != HttpResult::InProgress; }
    HttpResult Result() const { return result_; }
    long Status() const { return status_; }
    // Seconds the server asked the client to wait before trying again (its Retry-After header,
    // in either form); 0 when it asked nothing.
    long RetryAfter() const { return retryAfter_; }
    const std::string& Body() const { return body_; }
    const std::string& Error() const { return error_; }
    HttpFailure Failure() const { return failure_; }
    // The failure for a log line: its kind, then the transfer's own words ("" when it succeeded).
    std::string FailureReason() const;

private:
    friend class HttpClient;
    HttpRequest() = default;

    std::string url_, payload_, body_, error_;
    HttpResult result_ = HttpResult::InProgress;
    HttpFailure failure_ = HttpFailure::None;
    long status_ = 0;
    long retryAfter_ = 0;
    void* easy_ = nullptr;    // CURL*
    void* headers_ = nullptr; // curl_slist*
    std::vector<char> errorBuffer_;
#ifdef __EMSCRIPTEN__
    std::vector<std::string> headerTexts_; // the page's fetch reads its header lines from here
#endif
};

// An HTTP(S) client over libcurl's multi interface for a frame loop: Perform() moves every
// transfer forward without waiting and never blocks (name lookups run on libcurl's resolver
// threads), so a slow or silent server costs a frame nothing. Redirects are not followed (a
// POST body is never re-sent elsewhere); any final status outside 200-299 is a protocol error.
// libcurl itself is loaded on the first Post(): until then a client costs no memory of its own.
class HttpClient {
public:
    HttpClient();
    ~HttpClient(); // abandons what is still in flight
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a POST of body with the given header lines ("Name: value"). A request that cannot
    // be set up comes back already done, as a connection error.
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                      const std::vector<std::string>& headers,
                                      const HttpOptions& options = {});
    // Advances every transfer and marks the finished ones done. Never waits.
    void Perform();
    // Waits up to timeout for network activity, then performs. For a bounded wait at quit only.
    void Wait(std::chrono::milliseconds timeout);
    std::size_t InFlight() const { return inFlight_.size(); }
#ifdef __EMSCRIPTEN__
    // The end of a transfer, from the page's fetch callbacks (status 0: no server was reached).
    static void Finished(HttpRequest& request, bool delivered, long status, const char* data,
                         std::uint64_t bytes);
#endif

private:
    void Finish(HttpRequest& request, int curlCode);

    void* multi_ = nullptr; // CURLM*
    // Kept here until done, so a caller may drop its handle at once.
    std::vector<std::shared_ptr<HttpRequest>> inFlight_;
};

} // namespace Engine
