#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Tools {

// The web pages (origins, "scheme://host[:port]") a browser may post sessions from.
class AllowedOrigins {
public:
    // Exactly these origins; none given: any page served from this machine's loopback address.
    AllowedOrigins() = default;
    explicit AllowedOrigins(std::vector<std::string> origins) : origins_(std::move(origins)) {}

    bool Allows(std::string_view origin) const;

private:
    static bool IsLoopback(std::string_view origin);

    std::vector<std::string> origins_;
};

} // namespace Velmora::Tools
