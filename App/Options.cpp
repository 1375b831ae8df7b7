/*
 * Turns the command line into an Options value with CLI11. One function declares the options and
 * binds them to the fields of a given Options; parsing uses it to fill the result, and the usage
 * text uses it with a throwaway one, so help and parser cannot drift apart. Parsing throws nothing
 * of CLI11's own outcomes to the caller: help, version and errors come back as fields to be looked
 * at after the call.
 */
#include "App/Options.h"

#include "Engine/Random.h"

#include "VelmoraVersion.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <string>

namespace Velmora::App {
namespace {

constexpr int MinSide = 64, MaxSide = 8192;

// "WIDTHxHEIGHT", each side within the limits; empty when the text is no such size.
std::string ReadSize(const std::string& text, int& width, int& height) {
    const char* error = "needs WIDTHxHEIGHT, each from 64 to 8192";
    // The split is at the first x, so "100x200x300" leaves "200x300" as the height, which is
    // refused.
    const size_t x = text.find('x');
    if (x == std::string::npos) return error;
    auto side = [](const std::string& part, int& out) {
        // At most five characters, all digits, keeps the number well inside the range of int for
        // atoi; signs and spaces are refused too.
        if (part.empty() || part.size() > 5) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        out = std::atoi(part.c_str());
        return out >= MinSide && out <= MaxSide;
    };
    // The width is written before the height is looked at, so the outputs count only when the
    // returned text is empty.
    if (!side(text.substr(0, x), width) || !side(text.substr(x + 1), height)) return error;
    return {};
}

// A whole number of 0 or more (checked before CLI11 converts it, which would wrap "-1" round for
// an unsigned field).
CLI::Validator NonNegative() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            // Eighteen digits always fit a long long. A number that passes here but is too large
            // for a narrower field is still refused by CLI11's own conversion.
            const bool digits = !text.empty() && text.size() <= 18 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            return digits ? "" : "needs a whole number of 0 or more, not \"" + text + "\"";
        },
        "");
}

// Every option the executable takes, bound to the fields of one Options.
void Describe(CLI::App& app, Options& o) {
    app.description("Velmora: stacked tiles hide dinosaurs; merge them into a team and let it fight.");
    app.set_version_flag("--version", std::string("velmora ") + VELMORA_VERSION,
                         "Print the version and exit");
    app.add_flag("--headless", o.headless, "No window, sound or drawing; fixed 1/60 s frames (repeatable)");
    // The field is optional, and the callback runs only when the option is given, so an absent
    // --frames stays distinct from --frames 0. The seed works the same way.
    app.add_option_function<long long>(
           "--frames", [&o](long long n) { o.frames = n; }, "Stop after N frames")
        ->type_name("N")
        ->check(NonNegative());
    app.add_option_function<unsigned>(
           "--seed", [&o](unsigned n) { o.seed = n; }, "Seed the game's random source with N")
        ->type_name("N")
        ->check(NonNegative());
    app.add_option("--data-dir", o.dataDir, "Keep progress and settings in DIR, not the player's folder")
        ->type_name("DIR");
    app.add_option("--resources", o.resourceDir, "Read the game's data from DIR, not the installed copy")
        ->type_name("DIR");
    app.add_option("--autoplay", o.autoplay, "The automatic player plays N levels, then the game stops")
        ->type_name("N")
        ->check(NonNegative());
    app.add_option("--autoplay-report", o.autoplayReport,
                   "Print the balance table of N levels per board template")
        ->type_name("N")
        ->check(NonNegative());
    app.add_option("--monkey", o.monkey, "N levels of seeded random touches; exit 1 if a rule breaks")
        ->type_name("N")
        ->check(NonNegative());
    app.add_flag("--fullscreen", o.fullscreen, "Start on the whole display (F11 or Alt+Enter switch)");
    app.add_flag("--no-bonuses", o.noBonuses, "The automatic player uses no bonus");
    app.add_option("--screenshot", o.screenshot, "Draw frame --frames (default 60) into FILE.png, no display")
        ->type_name("FILE.png");
    app.add_option_function<std::string>(
           "--size", [&o](const std::string& text) { ReadSize(text, o.width, o.height); },
           "Size of the --screenshot picture (default 540x1170)")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            // The check only wants the verdict, so the sizes go into locals and the options stay
            // untouched until the text is accepted.
            int w = 0, h = 0;
            return ReadSize(text, w, h);
        });
    app.add_option("--analytics-url", o.analyticsUrl,
                   "Analytics server for this run (else $VELMORA_ANALYTICS_URL)")
        ->type_name("BASE");
    app.add_flag("-v,--verbose", o.verbose, "Log everything: per-call traces, the sound library's probing");
    app.add_flag("-q,--quiet", o.quiet, "Log only warnings and errors");
    app.footer("Saved data lives in ~/.local/share/Velmora/Velmora/ unless --data-dir is given. "
               "See velmora(6).");
}

} // namespace

unsigned Options::RunSeed() const {
    // A given seed wins even when it is 0, since the test is for presence and not for value.
    if (seed) return *seed;
    return AutomaticPlayer() ? 0u : Engine::Random::EntropySeed();
}

std::string Options::Usage() {
    CLI::App app("", "velmora");
    // The options are bound by reference, so this object has to live until the help text is made.
    Options unused;
    Describe(app, unused);
    return app.help();
}

Options Options::Parse(int argc, char** argv) {
    Options o;
    CLI::App app("", "velmora");
    Describe(app, o);
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one, or asking for help would be reported as an
        // error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        o.help = true;
    } catch (const CLI::CallForVersion& version) {
        o.version = version.what();
    } catch (const CLI::ParseError& e) {
        o.error = e.what();
    }
    // An error from the parse itself is kept; this one is set only when there is none.
    if (o.error.empty() && o.verbose && o.quiet) o.error = "--verbose and --quiet cannot go together";
    // The environment is read only when the option left the field empty, so --analytics-url takes
    // precedence.
    if (o.analyticsUrl.empty())
        if (const char* url = std::getenv("VELMORA_ANALYTICS_URL")) o.analyticsUrl = url;
    return o;
}

} // namespace Velmora::App
