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

TEST(Options, OnlyAPlayersRunUploadsAndOnlyItDrawsItsSeedFromEntropy) {
    const char* before = std::getenv("VELMORA_ANALYTICS_URL");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    unsetenv("VELMORA_ANALYTICS_URL");
    struct Case {
        std::vector<std::string> arguments;
        bool uploads;
        std::optional<unsigned> seed; // none: from entropy
    };
    for (const Case& c :
         std::vector<Case>{{{}, true, std::nullopt},
                           {{"--data-dir", "d"}, true, std::nullopt},
                           {{"--headless"}, false, std::nullopt},
                           {{"--frames", "5"}, false, std::nullopt},
                           {{"--screenshot", "x.png"}, false, std::nullopt},
                           {{"--seed", "4"}, false, 4u},
                           {{"--autoplay", "2"}, false, 0u},
                           {{"--autoplay-report", "1"}, false, 0u},
                           {{"--monkey", "3", "--seed", "7"}, false, 7u},
                           {{"--monkey", "3", "--analytics-url", "http://127.0.0.1:1/v"}, true, 0u}}) {
        const Options options = Parse(c.arguments);
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(options.Uploads(), c.uploads);
        if (c.seed)
            EXPECT_EQ(options.RunSeed(), *c.seed);
        else
            EXPECT_NE(options.RunSeed(), options.RunSeed()) << "a 1 in 4 billion collision";
    }
    if (saved) setenv("VELMORA_ANALYTICS_URL", saved->c_str(), 1);
}

} // namespace
