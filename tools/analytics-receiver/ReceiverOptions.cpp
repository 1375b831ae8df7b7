/*
 * Reads the command line from left to right into an options record and stops at the first bad
 * argument. A later --port or --db replaces an earlier one, while each --allow-origin adds to the
 * list.
 */
#include "tools/analytics-receiver/ReceiverOptions.h"

#include <charconv>

namespace Velmora::Tools {

std::optional<ReceiverOptions> ReceiverOptions::Parse(const std::vector<std::string_view>& arguments,
                                                      std::string& error) {
    ReceiverOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (name == "--help") {
            // Parsing goes on, so a bad argument after --help still gives an error instead of the
            // help text.
            options.help = true;
            continue;
        }
        if (name != "--port" && name != "--db" && name != "--allow-origin") {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        const std::string_view value = arguments[++i];
        if (name == "--port") {
            int port = -1;
            const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), port);
            // from_chars stops at the first character that is not part of the number, so the end
            // check is what refuses "80x"; an empty value already sets problem.
            if (problem != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                error = "--port takes a number from 0 to 65535, not " + std::string(value);
                return std::nullopt;
            }
            options.port = port;
        } else if (value.empty()) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        } else if (name == "--db") {
            options.database = value;
        } else {
            options.origins.emplace_back(value);
        }
    }
    return options;
}

} // namespace Velmora::Tools
