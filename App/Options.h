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
    int autoplay = 0;       // levels for the automatic player
    int autoplayReport = 0; // levels per board template for the balance report
    int monkey = 0;         // levels for the seeded monkey (random touches, invariants checked)
    bool noBonuses = false; // the automatic player leaves the bonuses alone
    // Fixed 1/60 s frames on a manual clock while drawing in a window (the page's automatic
    // runs): the same frames as a headless run, so the same results for the same seed.
    bool fixedFrames = false;
    std::string screenshot;
    // Pixels of the offscreen picture of --screenshot (the reference look of a phone by default).
    int width = 540, height = 1170;
    // Base address of the analytics server for this run (--analytics-url, else the
    // VELMORA_ANALYTICS_URL environment variable); empty: the configured one.
    std::string analyticsUrl;
    bool help = false;
    std::string error; // set when the command line could not be read

    static Options Parse(int argc, char** argv);
    static const char* Usage();
};

} // namespace Velmora::App
