/*
 * Sends HTTP POST requests through a libcurl loaded at run time, without blocking the caller. Post
 * sets up one easy handle per request, attaches it to the client's shared multi handle and keeps
 * the request in flight. Transfers advance only inside Perform, which passes finished ones to
 * Finish to record the outcome; Wait sleeps until there is activity and then calls Perform. A
 * request that cannot be started comes back with its error already filled in, so callers look for
 * failures in one place.
 */
#include "Engine/Net/HttpClient.h"

#include "Engine/Log.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>

namespace Engine {
namespace {

// An answer larger than this is cut off as an error: a peer cannot make us hold unbounded data.
constexpr std::size_t MaxAnswerBytes = 1 << 20;

// The libcurl calls used here. The library, and the TLS stack it brings (several MiB resident),
// is loaded and initialised on the first request rather than at start-up, so a run that has
// nothing to send costs none of it.
struct Curl {
    // decltype takes each signature from curl.h, so the pointers match the declarations this code
    // is compiled against.
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded library, or null (logged once) when it cannot be loaded.
const Curl* LoadCurl() {
    // The initialiser of a static runs once, even with concurrent first callers. A null result is
    // kept as well, so a failed load is not tried again.
    static const Curl* const loaded = []() -> const Curl* {
        // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL
        // keeps the library's symbols out of the lookup for libraries loaded later.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            Log::Error(std::string("[Net] libcurl could not be loaded: ") + (why ? why : "unknown error"));
            return nullptr;
        }
        static Curl curl;
        bool ok = true;
        // One missing name rejects the whole library, so callers check only for a null library and
        // not each pointer.
        auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            ok = ok && function;
        };
        bind(curl.global_init, "curl_global_init");
        bind(curl.multi_init, "curl_multi_init");
        bind(curl.multi_cleanup, "curl_multi_cleanup");
        bind(curl.multi_add_handle, "curl_multi_add_handle");
        bind(curl.multi_remove_handle, "curl_multi_remove_handle");
        bind(curl.multi_perform, "curl_multi_perform");
        bind(curl.multi_info_read, "curl_multi_info_read");
        bind(curl.multi_poll, "curl_multi_poll");
        bind(curl.easy_init, "curl_easy_init");
        bind(curl.easy_cleanup, "curl_easy_cleanup");
        bind(curl.easy_setopt, "curl_easy_setopt");
        bind(curl.easy_getinfo, "curl_easy_getinfo");
        bind(curl.easy_strerror, "curl_easy_strerror");
        bind(curl.slist_append, "curl_slist_append");
        bind(curl.slist_free_all, "curl_slist_free_all");
        if (!ok) {
            Log::Error("[Net] the loaded libcurl lacks a needed function");
            return nullptr;
        }
        // libcurl's global set-up has to precede its other calls; doing it inside this initialiser
        // ensures that.
        if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("[Net] libcurl could not be initialised");
            return nullptr;
        }
        return &curl;
    }();
    return loaded;
}

// libcurl may deliver an answer in several pieces, so each call appends to the request's body.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    // With 1048000 bytes held, a piece of 1000 would make 1049000, over the limit of 1048576, and
    // is refused whole. An answer of exactly the limit passes.
    if (body->size() + bytes > MaxAnswerBytes) return 0; // libcurl ends the transfer with a write error
    body->append(data, bytes);
    return bytes;
}

// Separates certificate problems from other TLS failures. The write error caused by an oversized
// answer falls under Other.
HttpFailure FailureOf(int curlCode) {
    switch (curlCode) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return HttpFailure::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
        return HttpFailure::Tls;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::Host;
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::Connection;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    default:
        return HttpFailure::Other;
    }
}

} // namespace

// Handles exist only once the library is loaded.
HttpRequest::~HttpRequest() {
    // The easy handle goes first because it still refers to the header list. The strings it points
    // to are members, which outlive this destructor's body.
    if (easy_) LoadCurl()->easy_cleanup(static_cast<CURL*>(easy_));
    if (headers_) LoadCurl()->slist_free_all(static_cast<curl_slist*>(headers_));
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Callers may still share these requests, so each one gets a final result instead of staying
    // pending. The easy handles must leave the multi handle before either is cleaned up.
    for (auto& request : inFlight_) {
        if (multi) LoadCurl()->multi_remove_handle(multi, static_cast<CURL*>(request->easy_));
        request->result_ = HttpResult::ConnectionError;
        request->failure_ = HttpFailure::Other;
        request->error_ = "request abandoned";
    }
    inFlight_.clear();
    if (multi) LoadCurl()->multi_cleanup(multi);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                              const std::vector<std::string>& headers,
                                              const HttpOptions& options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    // The request keeps its own copy of the URL and body: libcurl reads the POST data in place
    // during the transfer, after this call has returned.
    request->url_ = url;
    request->payload_ = std::move(body);
    // A failed request never enters inFlight_; its destructor frees whatever handles it had been
    // given.
    auto fail = [&](const std::string& why) {
        request->result_ = HttpResult::ConnectionError;
        request->failure_ = HttpFailure::Other;
        request->error_ = why;
        return request;
    };
    const Curl* curl = LoadCurl();
    // Created by the first Post and reused by later ones. If the library is missing, multi_ stays
    // null and the next line does not touch curl.
    if (curl && !multi_) multi_ = curl->multi_init();
    CURL* easy = multi_ ? curl->easy_init() : nullptr;
    if (!easy) return fail("the HTTP client could not start");
    request->easy_ = easy;
    // Filled with zeros so that Finish can tell from the first byte whether libcurl wrote a
    // message.
    request->errorBuffer_.assign(CURL_ERROR_SIZE, '\0');

    curl_slist* list = nullptr;
    for (const std::string& header : headers)
        list = curl->slist_append(list, header.c_str());
    // No "Expect: 100-continue" pause before larger bodies.
    list = curl->slist_append(list, "Expect:");
    // libcurl does not take ownership of the list, so the request holds it until its destructor.
    request->headers_ = list;

    bool ok = true;
    // easy_setopt is variadic and converts nothing, so each value must already have the type its
    // option expects, hence 1L and the casts. After the first failure the rest are skipped, and a
    // library that does not know an option fails the request instead of sending it without that
    // setting.
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl->easy_setopt(easy, option, value) == CURLE_OK;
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
    // Without a file, libcurl's default certificate authorities apply.
    if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
    // Signals are the application's; and cleaning up never waits for a pending name lookup.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_PRIVATE, request.get());
    if (!ok) return fail("the request could not be set up");
    if (curl->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK)
        return fail("the request could not be started");
    // This shared ownership keeps the buffers and the raw CURLOPT_PRIVATE pointer valid even if
    // the caller drops the request.
    inFlight_.push_back(request);
    return request;
}

void HttpClient::Finish(HttpRequest& request, int curlCode) {
    const Curl* curl = LoadCurl();
    auto* easy = static_cast<CURL*>(request.easy_);
    curl->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    if (curlCode != CURLE_OK) {
        request.result_ = HttpResult::ConnectionError;
        request.failure_ = FailureOf(curlCode);
        // Prefers the detailed message for this transfer, with the general text for the code as
        // the fallback.
        request.error_ = request.errorBuffer_[0] ? request.errorBuffer_.data()
                                                 : curl->easy_strerror(static_cast<CURLcode>(curlCode));
        return;
    }
    long status = 0;
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request.status_ = status;
    // Redirects are not followed, so a 302 ends up as a ProtocolError with the text "HTTP 302".
    if (status >= 200 && status < 300) {
        request.result_ = HttpResult::Success;
    } else {
        request.result_ = HttpResult::ProtocolError;
        request.failure_ = HttpFailure::Status;
        request.error_ = "HTTP " + std::to_string(status);
        curl_off_t wait = 0;
        // libcurl gives the wait in seconds, or 0 when the server named none, which leaves
        // retryAfter_ untouched. The clamp matters where long is narrower than curl_off_t.
        if (curl->easy_getinfo(easy, CURLINFO_RETRY_AFTER, &wait) == CURLE_OK && wait > 0)
            request.retryAfter_ = static_cast<long>(std::min<curl_off_t>(wait, LONG_MAX));
    }
}

void HttpClient::Perform() {
    // Only a successful Post adds a request, so past this test the library and multi_ are known to
    // exist.
    if (inFlight_.empty()) return;
    const Curl* curl = LoadCurl();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl->multi_perform(multi, &running);
    int queued = 0;
    // One perform can complete several transfers, so the message queue is drained.
    while (CURLMsg* message = curl->multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The code is passed by value because the message is no longer valid once Finish removes
        // the handle.
        if (request) Finish(*request, message->data.result);
    }
    // Dropped only after the loop, so each request stays alive while Finish works on it. Callers
    // holding a pointer can still read the result.
    std::erase_if(inFlight_, [](const auto& request) { return request->IsDone(); });
}

void HttpClient::Wait(std::chrono::milliseconds timeout) {
    // With nothing in flight this returns at once instead of sleeping for the timeout.
    if (inFlight_.empty()) return;
    LoadCurl()->multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(timeout.count()),
                           nullptr);
    Perform();
}

} // namespace Engine
