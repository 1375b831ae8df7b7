// A second game on the Velmora kit: one screen, a button, a click and a count that is kept.
//   hello-kit [--headless] [--frames N] [--press N] [--data-dir DIR] [--resources DIR]
#include "HelloCounter.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/Device/ApplicationInfo.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Log.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "Host/GameHost.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Options {
    Velmora::Host::HostOptions host;
    std::optional<long long> frames;
    int presses = 0;
    fs::path dataDir;
    fs::path resources;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text, like an unknown one.
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.host.headless = true;
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atoll(argv[++i]);
        } else if (arg == "--press" && hasValue) {
            // Text that is not a number gives 0, so no presses.
            options.presses = std::atoi(argv[++i]);
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else {
            std::fprintf(stderr, "usage: hello-kit [--headless] [--frames N] [--press N] [--data-dir DIR] "
                                 "[--resources DIR]\n");
            return false;
        }
    }
    return true;
}

// Installed, the data is in share/hello-kit beside bin/; a build plays from the source folder's.
fs::path FindResources() {
    if (char* base = SDL_GetBasePath()) {
        // The path copies the text, so SDL's buffer can be freed before the folder is checked.
        const fs::path installed = fs::path(base) / HELLO_KIT_DATA_FROM_BINDIR;
        SDL_free(base);
        if (fs::exists(installed / "Scenes")) return installed;
    }
    return HELLO_KIT_SOURCE_RESOURCES;
}

fs::path DefaultDataDir() {
    char* pref = SDL_GetPrefPath("velmora-examples", "hello-kit");
    // SDL returns null when it has no such folder; a folder under the current directory is used
    // then, and SDL_free accepts the null.
    fs::path dir = pref ? fs::path(pref) : fs::current_path() / "hello-kit-data";
    SDL_free(pref);
    return dir;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    options.host.title = "Hello, kit";
    options.host.width = 540;
    options.host.height = 960;
    // Bad arguments end the program here with status 2, before any folder or database is created;
    // a failure to open or load gives 1.
    if (!Parse(argc, argv, options)) return 2;
    options.host.playsOn = options.frames.has_value();
    Velmora::Host::GameHost::InstallSignals();

    Engine::ApplicationInfo::Set("org.velmora.hello-kit", "1.0.0");
    const fs::path dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Engine::DataFolder::SetPath(dataDir);
    // Declared outside the host's block so that it outlives the host, which is given its address.
    Engine::SettingsStore store;
    store.Open(dataDir / "hello-kit.db");
    // HelloCounter finds the store only through this pointer, so it is set before the scene is
    // loaded.
    Engine::SettingsStore::SetCurrent(&store);
    Engine::Resources::SetRoot(options.resources.empty() ? FindResources() : options.resources);

    Engine::RegisterEngineComponents();
    Velmora::GameUtils::RegisterGameUtilsComponents();
    Engine::ComponentRegistry::Register<HelloKit::HelloCounter>();
    // Set before the scene runs, because the counter reads it in Start.
    HelloKit::HelloCounter::pressesAtStart = options.presses;

    int code = 0;
    {
        Velmora::Host::GameHost host(options.host);
        // The scene is loaded only if the host opened; either failure skips the run but still
        // reaches Close.
        if (!host.Open(&store) || !host.World().LoadScene("Scenes/Hello")) {
            code = 1;
        } else {
            host.Run(options.frames);
            // Read while the store is still current; after SetCurrent(nullptr) it would print 0.
            // With a button in the scene and a stored count of 4, --press 3 gives 7 once Start has
            // run.
            std::printf("count %d\n", HelloKit::HelloCounter::Count());
        }
        host.Close();
    }
    store.Flush();
    // The store is a local that ends with main, so the shared pointer is cleared before it can
    // dangle.
    Engine::SettingsStore::SetCurrent(nullptr);
    // With 0, SDL_WasInit returns the set of running subsystems, so SDL_Quit is called only if one
    // is still up.
    if (SDL_WasInit(0)) SDL_Quit();
    return code;
}
