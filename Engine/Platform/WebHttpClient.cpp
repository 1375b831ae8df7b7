// The page's HTTP client: the browser's fetch, which runs beside the frame loop and calls back
// between frames. Trust (certificates, redirects, cross-origin rules) is the browser's.
#include "Engine/Net/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

// 1 << 20 is 1,048,576 bytes. Finished compares with >, so an answer of exactly that size still
// passes.
constexpr std::size_t MaxAnswerBytes = 1 << 20;

emscripten_fetch_t* FetchOf(void* handle) {
    return static_cast<emscripten_fetch_t*>(handle);
}

// userData is null once the client has gone, and the callback then ends here without touching a
// request.
void Done(emscripten_fetch_t* fetch, bool delivered) {
    auto* request = static_cast<HttpRequest*>(fetch->userData);
    if (request) HttpClient::Finished(*request, delivered, fetch->status, fetch->data, fetch->numBytes);
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Done(fetch, true);
}

void OnError(emscripten_fetch_t* fetch) {
    Done(fetch, false);
}

} // namespace

// The request owns its fetch: closing it also frees the answer that fetch holds in memory.
HttpRequest::~HttpRequest() {
    if (easy_) emscripten_fetch_close(FetchOf(easy_));
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // Callers may still hold these requests through the pointer Post returned, so each is given a
    // final result. userData is cleared first, so a callback that comes later finds no request in
    // Done.
    for (auto& request : inFlight_) {
        if (request->easy_) FetchOf(request->easy_)->userData = nullptr;
        request->result_ = HttpResult::ConnectionError;
        request->failure_ = HttpFailure::Other;
        request->error_ = "request abandoned";
    }
    inFlight_.clear();
}

void HttpClient::Finished(HttpRequest& request, bool delivered, long status, const char* data,
                          std::uint64_t bytes) {
    // The first result stands; a second callback for the same request changes nothing.
    if (request.IsDone()) return;
    request.status_ = status;
    // A fetch that reached no server (offline, refused, blocked by the cross-origin rules) ends with status
    // 0.
    if (!delivered && status == 0) {
        request.result_ = HttpResult::ConnectionError;
        request.failure_ = HttpFailure::Connection;
        request.error_ = "the request did not reach the server";
    } else if (bytes > MaxAnswerBytes) {
        // The size is tested before the status, so an oversized answer is an error even with
        // status 200, and its body isn't stored.
        request.result_ = HttpResult::ConnectionError;
        request.failure_ = HttpFailure::Other;
        request.error_ = "the answer is too large";
    } else if (status >= 200 && status < 300) {
        request.result_ = HttpResult::Success;
        if (data) request.body_.assign(data, static_cast<std::size_t>(bytes));
    } else {
        // A 404 ends here whichever callback reported it, because delivered only matters together
        // with status 0.
        request.result_ = HttpResult::ProtocolError;
        request.failure_ = HttpFailure::Status;
        request.error_ = "HTTP " + std::to_string(status);
    }
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                              const std::vector<std::string>& headers,
                                              const HttpOptions& options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    request->url_ = url;
    request->payload_ = std::move(body);
    // Name and value pairs, then a null: the form fetch takes its header lines in.
    request->headerTexts_.clear();
    for (const std::string& header : headers) {
        // "Accept:  text/plain" becomes the pair "Accept" and "text/plain". A line without a colon
        // is skipped, and a name with nothing after the colon gets an empty value.
        const auto colon = header.find(':');
        if (colon == std::string::npos) continue;
        const auto value = header.find_first_not_of(' ', colon + 1);
        request->headerTexts_.push_back(header.substr(0, colon));
        request->headerTexts_.push_back(value == std::string::npos ? "" : header.substr(value));
    }
    std::vector<const char*> headerList;
    // The pointers are taken only once headerTexts_ is complete: adding another string could move
    // the earlier ones and leave their pointers dangling.
    for (const std::string& text : request->headerTexts_)
        headerList.push_back(text.c_str());
    headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = headerList.data();
    // Points into the request's own copy of the body, which has to stay unchanged while the fetch
    // runs.
    attr.requestData = request->payload_.data();
    attr.requestDataSize = request->payload_.size();
    attr.timeoutMSecs = static_cast<unsigned long>(options.totalTimeout.count());
    attr.userData = request.get();
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url_.c_str());
    if (!fetch) {
        request->result_ = HttpResult::ConnectionError;
        request->failure_ = HttpFailure::Other;
        request->error_ = "the request could not be started";
        return request;
    }
    request->easy_ = fetch;
    // The list holds a second share of the request, so it lives until Perform even if the caller
    // drops its pointer.
    if (!request->IsDone()) inFlight_.push_back(request);
    return request;
}

void HttpClient::Perform() {
    // Gives up the client's share only; a caller that still holds the request can go on reading
    // its result.
    std::erase_if(inFlight_, [](const auto& request) { return request->IsDone(); });
}

// The browser answers between frames only: a page never waits for the network.
void HttpClient::Wait(std::chrono::milliseconds) {
    Perform();
}

} // namespace Engine
