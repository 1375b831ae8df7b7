// The receiver's command line and the line it prints per session.
#include "ReceiverPath.h"
#include "tools/analytics-receiver/ReceivedSession.h"
#include "tools/analytics-receiver/ReceiverOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using Velmora::Tools::ReceiverOptions;

TEST(AnalyticsReceiverCommandTest, OptionsOutOfRangeOrMalformedAreRefused) {
    const struct {
        std::vector<std::string_view> arguments;
        bool accepted;
        // Compared only where accepted is true; the refused rows hold 0 as filler, while 0 in the
        // second row is a real, accepted port.
        int port;
    } cases[] = {
        {{}, true, 8765},
        {{"--port", "0"}, true, 0},
        {{"--port", "65535", "--db", "s.db", "--allow-origin", "http://127.0.0.1:8080"}, true, 65535},
        {{"--port", "70000"}, false, 0},
        {{"--port", "-1"}, false, 0},
        {{"--port", "abc"}, false, 0},
        {{"--port", "80x"}, false, 0},
        {{"--port", ""}, false, 0},
        {{"--port"}, false, 0},
        {{"--db", ""}, false, 0},
        {{"--verbose"}, false, 0},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (auto a : c.arguments)
            joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        std::string error;
        const auto options = ReceiverOptions::Parse(c.arguments, error);
        ASSERT_EQ(options.has_value(), c.accepted);
        if (options)
            EXPECT_EQ(options->port, c.port);
        else
            EXPECT_FALSE(error.empty());
    }
    // A repeated --allow-origin adds to the list in the order given instead of replacing the
    // earlier one.
    std::string error;
    const auto origins =
        ReceiverOptions::Parse({"--allow-origin", "http://a:1", "--allow-origin", "http://b:2"}, error);
    ASSERT_TRUE(origins);
    EXPECT_EQ(origins->origins, (std::vector<std::string>{"http://a:1", "http://b:2"}));
}

TEST(AnalyticsReceiverCommandTest, ABadOptionEndsTheProgramWithStatusTwo) {
    for (const char* options : {"--port 70000", "--port abc", "--unknown"}) {
        SCOPED_TRACE(options);
        // The shell splits this line into words, so "--port 70000" reaches the program as two
        // arguments. What it writes to stderr is dropped.
        const std::string command = std::string(ANALYTICS_RECEIVER_EXECUTABLE) + " " + options +
                                    " --db /nonexistent/s.db 2>/dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, and WEXITSTATUS means something
        // only after a normal exit, so that is asserted first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

// Printable ASCII passes through, other bytes become \x and two lowercase hex digits, and a
// backslash is doubled so a literal one can't be taken for an escape. Escaping goes byte by byte:
// the valid UTF-8 pair c3 a9 is written out too. The explicit length 5 keeps the NUL inside the
// key.
TEST(AnalyticsReceiverCommandTest, KeysArePrintedEscaped) {
    const struct {
        std::string key;
        const char* printed;
    } cases[] = {
        {"0c5e2a4f-1b2c-4d5e-8f90-a1b2c3d4e5f6", "0c5e2a4f-1b2c-4d5e-8f90-a1b2c3d4e5f6"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {std::string("a\0b\nc", 5), "a\\x00b\\x0ac"},
        {"back\\slash", "back\\\\slash"},
        {"\xc3\xa9\x9b", "\\xc3\\xa9\\x9b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(Velmora::Tools::Escaped(c.key), c.printed);
    }
    Velmora::Tools::ReceivedSession session;
    session.key = "k\r";
    session.games = 2;
    session.wins = 1;
    session.losses = 1;
    session.playtime = 900;
    session.fps = 60;
    session.duplicate = true;
    // Describe escapes the key in the same way, so the carriage return can't overwrite the line on
    // a terminal; the duplicate flag adds the ending in brackets.
    EXPECT_EQ(Velmora::Tools::Describe(session),
              "session k\\x0d: 2 game(s), 1 won, 1 lost, playtime 900 ms, fps 60 (already stored, ignored)");
}

} // namespace
