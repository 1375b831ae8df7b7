#include "App/Options.h"

#include "Engine/Random.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace Velmora::App {
namespace {
bool ParseNumber(const char* text, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0';
}
} // namespace

unsigned Options::RunSeed() const {
    if (seed) return *seed;
    return AutomaticPlayer() ? 0u : Engine::Random::EntropySeed();
}

const char* Options::Usage() {
    return "usage: velmora [--headless] [--frames N] [--seed N] [--data-dir DIR] [--resources DIR]\n"
           "               [--autoplay N] [--autoplay-report N] [--monkey N] [--no-bonuses]\n"
           "               [--screenshot FILE.png] [--size WxH] [--analytics-url BASE]\n";
}

Options Options::Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--no-bonuses") {
            o.noBonuses = true;
        } else if (arg == "--frames" || arg == "--seed" || arg == "--autoplay" ||
                   arg == "--autoplay-report" || arg == "--monkey") {
            std::string name(arg);
            if (!ParseNumber(value(), n) || n < 0) {
                o.error = name + " needs a non-negative number";
                return o;
            }
            if (arg == "--frames") o.frames = n;
            if (arg == "--seed") o.seed = static_cast<unsigned>(n);
            if (arg == "--autoplay") o.autoplay = static_cast<int>(n);
            if (arg == "--autoplay-report") o.autoplayReport = static_cast<int>(n);
            if (arg == "--monkey") o.monkey = static_cast<int>(n);
        } else if (arg == "--data-dir" || arg == "--resources" || arg == "--screenshot" ||
                   arg == "--analytics-url") {
            const char* v = value();
            if (!v) {
                o.error = std::string(arg) + " needs a value";
                return o;
            }
            if (arg == "--data-dir") o.dataDir = v;
            if (arg == "--resources") o.resourceDir = v;
            if (arg == "--screenshot") o.screenshot = v;
            if (arg == "--analytics-url") o.analyticsUrl = v;
        } else if (arg == "--size") {
            const char* raw = value();
            const std::string v = raw ? raw : "";
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x).c_str(), w) ||
                !ParseNumber(v.substr(x + 1).c_str(), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                o.error = "--size needs WIDTHxHEIGHT, each from 64 to 8192";
                return o;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            o.error = "unknown option " + std::string(arg);
            return o;
        }
    }
    if (o.analyticsUrl.empty())
        if (const char* url = std::getenv("VELMORA_ANALYTICS_URL")) o.analyticsUrl = url;
    return o;
}

} // namespace Velmora::App
