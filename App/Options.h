#pragma once
#include <optional>
#include <string>

namespace Velmora::App {

// Command line of the velmora executable.
struct Options {
    bool headless = false;
    std::optional<long long> frames; // stop after this many frames
    std::optional<unsigned> seed;
    std::string dataDir; // empty: the platform's per-user preference folder
    std::string resourceDir;
    int autoplay = 0;        // levels for the automatic player
    int autoplayReport = 0;  // levels per board template for the balance report
    int monkey = 0;          // levels for the seeded monkey (random touches, invariants checked)
    bool noBonuses = false;  // the automatic player leaves the bonuses alone
    bool fullscreen = false; // the window starts on the whole display (F11 / Alt+Enter toggle it)
    // Fixed 1/60 s frames on a manual clock while drawing in a window (the page's automatic
    // runs): the same frames as a headless run, so the same results for the same seed.
    bool fixedFrames = false;
    std::string screenshot;
    // Pixels of the offscreen picture of --screenshot (the reference look of a phone by default).
    int width = 540, height = 1170;
    // Base address of the analytics server for this run (--analytics-url, else the
    // VELMORA_ANALYTICS_URL environment variable); empty: the configured one.
    std::string analyticsUrl;
    bool verbose = false; // debug lines too, and the sound library's own
    bool quiet = false;   // warnings and errors only
    bool help = false;
    std::string version; // the version line, when --version was asked
    std::string error;   // set when the command line could not be read

    // An automatic player plays: --autoplay, --autoplay-report or --monkey.
    bool AutomaticPlayer() const { return autoplay > 0 || autoplayReport > 0 || monkey > 0; }
    // A player's own run: a window played by hand, with no fixed seed, frame count or screenshot.
    bool PlayersRun() const {
        return !headless && !frames && !seed && screenshot.empty() && !AutomaticPlayer();
    }
    // The seed of the run's random source: --seed; else 0 for an automatic player, so its run
    // replays; else one from the system's entropy, so installs draw differently.
    unsigned RunSeed() const;
    // Whether sessions go to the analytics server: a player's run, or any run given an address.
    bool Uploads() const { return PlayersRun() || !analyticsUrl.empty(); }

    static Options Parse(int argc, char** argv);
    // What every option does, as --help prints it.
    static std::string Usage();
};

} // namespace Velmora::App
