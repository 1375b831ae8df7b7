/*
 * Decides whether a page's origin may post: an exact match against the configured list or, when
 * that list is empty, a test of the text for a loopback host.
 */
#include "tools/analytics-receiver/AllowedOrigins.h"

#include <algorithm>

namespace Velmora::Tools {

bool AllowedOrigins::Allows(std::string_view origin) const {
    if (origins_.empty()) return IsLoopback(origin);
    return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

bool AllowedOrigins::IsLoopback(std::string_view origin) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!origin.starts_with(scheme)) continue;
        std::string_view rest = origin.substr(scheme.size());
        for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
            if (!rest.starts_with(host)) continue;
            const std::string_view port = rest.substr(host.size());
            if (port.empty()) return true;
            return port.size() > 1 && port.size() <= 6 && port[0] == ':' &&
                   std::all_of(port.begin() + 1, port.end(), [](char c) { return c >= '0' && c <= '9'; });
        }
    }
    return false;
}

} // namespace Velmora::Tools
