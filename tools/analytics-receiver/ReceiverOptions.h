#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Tools {

// The receiver's command line.
struct ReceiverOptions {
    static constexpr const char* Usage =
        "usage: analytics-receiver [--port N] [--db FILE] [--allow-origin ORIGIN]...\n"
        "  --port N               listen on 127.0.0.1:N, 0 for any free port (default 8765)\n"
        "  --db FILE              the SQLite file the sessions are stored in (default "
        "analytics-sessions.db)\n"
        "  --allow-origin ORIGIN  a web page (scheme://host:port) allowed to post from a browser; may be\n"
        "                         repeated (default: any page on 127.0.0.1, localhost or [::1])\n";

    int port = 8765;
    std::string database = "analytics-sessions.db";
    std::vector<std::string> origins;
    bool help = false;

    // The options of arguments (the program name left out); none, with error set, when one is
    // unknown, lacks its value or has a value out of range.
    static std::optional<ReceiverOptions> Parse(const std::vector<std::string_view>& arguments,
                                                std::string& error);
};

} // namespace Velmora::Tools
