// What a request reports, the same over every platform's transport (libcurl, the browser's fetch).
#include "Engine/Net/HttpClient.h"

namespace Engine {

std::string HttpRequest::FailureReason() const {
    switch (failure_) {
    case HttpFailure::None:
        return "";
    case HttpFailure::Certificate:
        return "certificate not accepted: " + error_;
    case HttpFailure::Tls:
        return "TLS handshake failed: " + error_;
    case HttpFailure::Host:
        return "host not found: " + error_;
    case HttpFailure::Connection:
        return "no connection: " + error_;
    case HttpFailure::Timeout:
        return "timed out: " + error_;
    case HttpFailure::Status:
        return "the server answered " + error_;
    case HttpFailure::Other:
        break;
    }
    return error_;
}

} // namespace Engine
