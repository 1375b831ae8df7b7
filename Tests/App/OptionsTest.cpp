/*
 * Runs the command line parser on made-up argument lists and compares the resulting fields, errors
 * and derived answers. Parse turns a list of strings into the argc and argv of a real start, and
 * the tables of cases go through it one row at a time. Two tests change the analytics variable of
 * the whole process, so they save its value first and put it back at the end. The last test checks
 * the usage text and the man page against one list of options.
 */
#include "App/Options.h"
#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Velmora::App::Options;

// The list is taken by value because argv needs writable characters. The program name goes in
// front, where a real argv has it, and the pointers are collected only after that insert, since it
// moves the strings. They stay valid until this function returns.
Options Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "velmora");
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    return Options::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, TheAnalyticsAddressComesFromTheOptionElseTheEnvironment) {
    const char* before = std::getenv("VELMORA_ANALYTICS_URL");
    // The text is copied because the pointer from getenv may no longer hold once setenv or
    // unsetenv changes the variable.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        std::string url;
    };
    // The third row sets both sources to different addresses, ports 1 and 2, and expects port 1,
    // so the option wins over the environment.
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
    EXPECT_NE(Parse({"--analytics-url"}).error.find("--analytics-url"), std::string::npos);
    // The checks above are all EXPECTs, which do not leave the test on failure, so this restore is
    // reached even when a row fails.
    if (saved)
        setenv("VELMORA_ANALYTICS_URL", saved->c_str(), 1);
    else
        unsetenv("VELMORA_ANALYTICS_URL");
}

TEST(Options, OnlyAPlayersRunUploadsAndOnlyItDrawsItsSeedFromEntropy) {
    const char* before = std::getenv("VELMORA_ANALYTICS_URL");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // An address inherited from the environment could change what Uploads answers, so the table
    // starts without one.
    unsetenv("VELMORA_ANALYTICS_URL");
    struct Case {
        std::vector<std::string> arguments;
        bool uploads;
        std::optional<unsigned> seed; // none: from entropy
    };
    // The headless, frame-limited, screenshot, seeded, autoplay and monkey rows do not upload, but
    // an explicit address turns uploading on even for a monkey run, as the last row shows.
    // Autoplay and monkey runs without a seed get the fixed seed 0, so they can be repeated; a
    // given seed such as 7 replaces it.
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
    // No else is needed here: the variable was already removed at the top of the test.
    if (saved) setenv("VELMORA_ANALYTICS_URL", saved->c_str(), 1);
}

TEST(Options, ValuesAreReadAndBadOnesNameTheirOption) {
    const Options o = Parse({"--headless", "--frames", "30", "--seed", "7", "--size", "1280x720",
                             "--autoplay", "2", "--no-bonuses", "--verbose"});
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.autoplay, 2);
    EXPECT_TRUE(o.noBonuses);
    EXPECT_TRUE(o.verbose);
    struct Bad {
        std::vector<std::string> arguments;
        const char* named;
    };
    // Each row pairs bad arguments with the option that the error must name. The widths 10 and
    // 99999 are readable numbers, so those rows test the lower and upper limits. When two options
    // contradict each other, as --verbose and --quiet do, the error has to name the second one.
    for (const Bad& c : std::vector<Bad>{{{"--frames", "-1"}, "--frames"},
                                         {{"--frames", "ten"}, "--frames"},
                                         {{"--monkey"}, "--monkey"},
                                         {{"--size", "1280"}, "--size"},
                                         {{"--size", "10x720"}, "--size"},
                                         {{"--size", "99999x720"}, "--size"},
                                         {{"--verbose", "--quiet"}, "--quiet"},
                                         {{"--fly"}, "--fly"}}) {
        SCOPED_TRACE(c.arguments.front());
        const Options o = Parse(c.arguments);
        EXPECT_NE(o.error.find(c.named), std::string::npos) << o.error;
    }
}

// Both requests must leave the error empty, so a caller can tell them from a failed parse.
TEST(Options, HelpAndVersionAreAnswersNotErrors) {
    const Options help = Parse({"--help"});
    EXPECT_TRUE(help.help);
    EXPECT_EQ(help.error, "");
    const Options version = Parse({"--version"});
    EXPECT_EQ(version.error, "");
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(version.version.rfind("velmora ", 0), 0u) << version.version;
}

TEST(Options, TheHelpAndTheManPageSayWhatEveryOptionDoes) {
    const std::string usage = Options::Usage();
    // The man page source is found from the fixtures folder, two levels up. If it cannot be opened
    // the text stays empty, and the assertion below stops the test before it can blame single
    // options.
    std::ifstream manFile(std::filesystem::path(TESTS_FIXTURES).parent_path().parent_path() / "packaging" /
                          "linux" / "velmora.6.in");
    const std::string man(std::istreambuf_iterator<char>(manFile), {});
    ASSERT_FALSE(man.empty());
    for (const char* option :
         {"--headless", "--frames", "--seed", "--data-dir", "--resources", "--autoplay", "--autoplay-report",
          "--monkey", "--fullscreen", "--no-bonuses", "--screenshot", "--size", "--analytics-url",
          "--verbose", "--quiet", "--version", "--help"}) {
        SCOPED_TRACE(option);
        // The space after the name keeps --autoplay from being found inside --autoplay-report.
        const size_t at = usage.find(std::string(option) + " ");
        ASSERT_NE(at, std::string::npos) << usage;
        // A description follows the option on its line.
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        // The line must be more than 12 characters longer than the option, which leaves room for
        // padding and some words: for --seed, with 6 characters, that means at least 19.
        EXPECT_GT(line.size(), std::string(option).size() + 12) << line;
        // The man page writes each dash as \-.
        std::string roff;
        // For example, --data-dir becomes \-\-data\-dir.
        for (char c : std::string(option))
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        // A space or a line end must follow, so here too the longer --autoplay-report cannot stand
        // in for --autoplay.
        EXPECT_TRUE(man.find(roff + " ") != std::string::npos || man.find(roff + "\n") != std::string::npos)
            << "velmora.6 lacks " << option;
    }
}

} // namespace
