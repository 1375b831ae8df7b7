#include "Engine/Net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace Engine {
namespace {

// An answer larger than this is cut off as an error: a peer cannot make us hold unbounded data.
constexpr std::size_t MaxAnswerBytes = 1 << 20;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > MaxAnswerBytes) return 0; // libcurl ends the transfer with a write error
    body->append(data, bytes);
    return bytes;
}

} // namespace

HttpRequest::~HttpRequest() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& request : inFlight_) {
        if (multi) curl_multi_remove_handle(multi, static_cast<CURL*>(request->easy_));
        request->result_ = HttpResult::ConnectionError;
        request->error_ = "request abandoned";
    }
    inFlight_.clear();
    if (multi) curl_multi_cleanup(multi);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                              const std::vector<std::string>& headers,
                                              const HttpOptions& options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    request->url_ = url;
    request->payload_ = std::move(body);
    auto fail = [&](const std::string& why) {
        request->result_ = HttpResult::ConnectionError;
        request->error_ = why;
        return request;
    };
    CURL* easy = curl_easy_init();
    if (!multi_ || !easy) return fail("the HTTP client could not start");
    request->easy_ = easy;
    request->errorBuffer_.assign(CURL_ERROR_SIZE, '\0');

    curl_slist* list = nullptr;
    for (const std::string& header : headers)
        list = curl_slist_append(list, header.c_str());
    // No "Expect: 100-continue" pause before larger bodies.
    list = curl_slist_append(list, "Expect:");
    request->headers_ = list;

    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, request->url_.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, request->payload_.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->payload_.size()));
    set(CURLOPT_HTTPHEADER, list);
    set(CURLOPT_WRITEFUNCTION, &Collect);
    set(CURLOPT_WRITEDATA, &request->body_);
    set(CURLOPT_ERRORBUFFER, request->errorBuffer_.data());
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
    // Signals are the application's; and cleaning up never waits for a pending name lookup.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_PRIVATE, request.get());
    if (!ok) return fail("the request could not be set up");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK)
        return fail("the request could not be started");
    inFlight_.push_back(request);
    return request;
}

void HttpClient::Finish(HttpRequest& request, int curlCode) {
    auto* easy = static_cast<CURL*>(request.easy_);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    if (curlCode != CURLE_OK) {
        request.result_ = HttpResult::ConnectionError;
        request.error_ = request.errorBuffer_[0] ? request.errorBuffer_.data()
                                                 : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request.status_ = status;
    if (status >= 200 && status < 300) {
        request.result_ = HttpResult::Success;
    } else {
        request.result_ = HttpResult::ProtocolError;
        request.error_ = "HTTP " + std::to_string(status);
    }
}

void HttpClient::Perform() {
    if (inFlight_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        if (request) Finish(*request, message->data.result);
    }
    std::erase_if(inFlight_, [](const auto& request) { return request->IsDone(); });
}

void HttpClient::Wait(std::chrono::milliseconds timeout) {
    if (inFlight_.empty()) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(timeout.count()), nullptr);
    Perform();
}

} // namespace Engine
