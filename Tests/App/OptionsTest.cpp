#include "App/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Velmora::App::Options;

Options Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "velmora");
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    return Options::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, TheAnalyticsAddressComesFromTheOptionElseTheEnvironment) {
    const char* before = std::getenv("VELMORA_ANALYTICS_URL");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        std::string url;
    };
    for (const Case& c : std::vector<Case>{
             {{"--analytics-url", "http://127.0.0.1:1/v"}, nullptr, "http://127.0.0.1:1/v"},
             {{}, "http://127.0.0.1:2/v", "http://127.0.0.1:2/v"},
             {{"--analytics-url", "http://127.0.0.1:1/v"}, "http://127.0.0.1:2/v", "http://127.0.0.1:1/v"},
             {{}, nullptr, ""}}) {
        SCOPED_TRACE(c.url);
        if (c.environment)
            setenv("VELMORA_ANALYTICS_URL", c.environment, 1);
        else
            unsetenv("VELMORA_ANALYTICS_URL");
        const Options options = Parse(c.arguments);
        EXPECT_EQ(options.error, "");
        EXPECT_EQ(options.analyticsUrl, c.url);
    }
    EXPECT_EQ(Parse({"--analytics-url"}).error, "--analytics-url needs a value");
    if (saved)
        setenv("VELMORA_ANALYTICS_URL", saved->c_str(), 1);
    else
        unsetenv("VELMORA_ANALYTICS_URL");
}

} // namespace
