/*
 * Takes the game from parsed options to an exit code. Run answers help, version and bad options
 * first; then Start builds the data folder, lock, store, resources and host in that order and
 * loads a scene, the host loops, and Finish works out the code. During the loop the host calls
 * AfterStep, where the automatic players act. World, Step, Frame and SetPaused use host_
 * unchecked, so they may be called only once Start has created it. Teardown runs the other way:
 * players, host, store and finally the folder lock.
 */
#include "App/Application.h"

#include "App/BackKey.h"
#include "App/Drivers/Autoplay.h"
#include "App/Drivers/Monkey.h"
#include "App/GameIcon.h"
#include "App/ResourceRoot.h"
#include "App/TilePointReport.h"
#include "Host/GameHost.h"
#include "Host/RaiseRequest.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/Device/ApplicationInfo.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/DataFolderLock.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Store/StartupSync.h"
#include "Engine/World.h"

#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/RequestManager.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "Src/Scripts/GameComponents.h"
#include "VelmoraVersion.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

namespace Velmora::App {

namespace fs = std::filesystem;

namespace {
constexpr const char* GameIdentifier = "com.velmora.game";
constexpr int WindowIconSize = 64;
// Shown instead of the game when another copy already plays on the same data folder.
constexpr const char* AlreadyRunningScene = "Scenes/AlreadyRunning";

// SDL hands over a string that must be released with SDL_free, so it is copied into the path
// first. When SDL has no folder to offer, the data goes below the current directory.
fs::path DefaultDataDir() {
    if (char* pref = SDL_GetPrefPath("Velmora", "Velmora")) {
        fs::path path(pref);
        SDL_free(pref);
        return path;
    }
    return fs::current_path() / "velmora-data";
}
} // namespace

Application::Application(Options options) : options_(std::move(options)) {}

// The players work on the world that the host owns, so they go before Shutdown closes the host.
Application::~Application() {
    autoplay_.reset();
    monkey_.reset();
    Shutdown();
}

Engine::World& Application::World() {
    return host_->World();
}

// Without a host, before Start or after one that stopped early, this answers false instead of
// failing.
bool Application::Held() const {
    return host_ && host_->Held();
}

Engine::DrawSystem* Application::Drawing() {
    return host_ ? host_->Drawing() : nullptr;
}

// False means there is nothing to run. A refused start is special: headless it returns false,
// otherwise it returns true with the notice scene loaded, and Finish later turns refused_ into
// exit code 1. Whatever was built before a false return is taken down by the destructor.
bool Application::Start() {
#ifdef __GLIBC__
    // Decoded pictures are large and short-lived: a fixed threshold keeps them in their own
    // mappings, given back when freed, where glibc's sliding one would leave them in the heap
    // after the first is freed and raise the peak of every later screen.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    Host::GameHost::InstallSignals();
    // Verbose is tested first, so it wins when quiet is given as well.
    Engine::Log::SetMinimumLevel(options_.verbose ? Engine::LogLevel::Debug
                                 : options_.quiet ? Engine::LogLevel::Warning
                                                  : Engine::LogLevel::Info);
    // Read once and kept, so that the engine's generator and the monkey below start from the same
    // number.
    const unsigned seed = options_.RunSeed();
    Engine::Random::Seed(seed);
    Engine::ApplicationInfo::Set(GameIdentifier, VELMORA_VERSION);
    GameUtils::RequestManager::SetBaseUrlOverride(options_.analyticsUrl);
    GameUtils::AnalyticsManager::SetUploads(options_.Uploads());

    Host::HostOptions hosting;
    hosting.title = "Velmora";
    hosting.headless = options_.headless;
    hosting.screenshot = options_.screenshot;
    hosting.width = options_.width;
    hosting.height = options_.height;
    hosting.fixedFrames = options_.fixedFrames;
    hosting.fullscreen = options_.fullscreen;
    // A frame limit counts here just as an automatic player does, even a limit of 0, since only
    // its presence is tested.
    hosting.playsOn = options_.AutomaticPlayer() || options_.frames.has_value();
    const bool offscreen = hosting.Offscreen();

    fs::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : fs::path(options_.dataDir);
    // Plain autoplay is not in this condition and keeps the usual folder; a folder named on the
    // command line is always respected.
    if ((options_.autoplayReport > 0 || options_.monkey > 0) && options_.dataDir.empty()) {
        // The report and the monkey play on; they must not touch the player's own progress.
        dataDir = fs::temp_directory_path() /
                  ("velmora-scratch-" + std::to_string(::getpid()) + "-" + std::to_string(SDL_GetTicks64()));
        // An earlier process may have had the same id and tick count; clearing the folder makes
        // the run start without its data.
        fs::remove_all(dataDir);
    }
    // With an error code the call reports failure instead of throwing, and the start goes on after
    // logging it.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Engine::Log::Error("data folder could not be created: " + ec.message(), dataDir.string());
    Engine::DataFolder::SetPath(dataDir);
    // In a window, the stores' syncs wait for the first frame on screen.
    if (!offscreen) Engine::StartupSync::Defer();
    // The lock comes before the store is opened. On refusal store_ stays null, and that null is
    // what the host's Open receives further down.
    if (!LockDataFolder(dataDir)) {
        // A second copy on the same data would play without saving: refused, and in a window the
        // player is told so while the first copy comes to the front.
        if (options_.headless) return false;
    } else {
        store_ = std::make_unique<Engine::SettingsStore>();
        store_->Open(dataDir / "velmora.db");
        Engine::SettingsStore::SetCurrent(store_.get());
    }

    Engine::Resources::SetRoot(options_.resourceDir.empty() ? FindResourceRoot()
                                                            : fs::path(options_.resourceDir));
    Engine::Log::Debug("resources", Engine::Resources::Root().string());

    // Component types are registered before either LoadScene call below.
    Engine::RegisterEngineComponents();
    GameUtils::RegisterGameUtilsComponents();
    RegisterGameComponents();
    // The mediation services this build ships; the configuration picks one by name.
    GameUtils::HouseAdService::Register();

    host_ = std::make_unique<Host::GameHost>(hosting);
    // Both callbacks are in place before Open. The lambda captures this, so the Application must
    // outlive the host's use of it.
    host_->back = PressBack;
    host_->afterStep = [this](bool input) { return AfterStep(input); };
    if (!host_->Open(store_.get())) return false;
    if (host_->Windowed()) {
        // The surface is this function's to free; a null one just leaves the window without this
        // icon.
        if (SDL_Surface* icon = DrawGameIcon(Engine::Resources::Root(), WindowIconSize)) {
            host_->SetIcon(icon);
            SDL_FreeSurface(icon);
        }
        // Only the variable's presence counts, so an empty value switches the report on too.
        if (std::getenv("VELMORA_TILE_POINTS")) tilePoints_ = std::make_unique<TilePointReport>();
    }
    Engine::World& world = host_->World();
    // Leaves before the main scene and the automatic players are set up. Even a notice that fails
    // to load returns true, so the loop still runs.
    if (refused_) {
        if (!world.LoadScene(AlreadyRunningScene))
            Engine::Log::Error(std::string("the notice \"") + AlreadyRunningScene + "\" could not be loaded");
        return true;
    }
    GameUtils::VLBootstrapper::ExecuteVLManager();
    if (!world.LoadScene("Scenes/Main")) {
        Engine::Log::Error(
            "the main scene \"Scenes/Main\" could not be loaded: the game cannot run without it");
        return false;
    }
    // Built after the main scene because the constructor reads the number of maps from the
    // resources manager. In report mode that number times autoplayReport replaces the plain level
    // count.
    if (options_.autoplay > 0 || options_.autoplayReport > 0)
        autoplay_ = std::make_unique<Autoplay>(world, options_.autoplay, options_.autoplayReport,
                                               !options_.noBonuses);
    if (options_.monkey > 0) monkey_ = std::make_unique<Monkey>(world, options_.monkey, seed);
    return true;
}

// Only a lock held by another process refuses the start. Where locking is unavailable the game
// plays on unlocked, with a warning. The lock object stays in folderLock_ until Shutdown.
bool Application::LockDataFolder(const fs::path& dataDir) {
    folderLock_ = std::make_unique<Engine::DataFolderLock>(dataDir);
    switch (folderLock_->state()) {
    case Engine::DataFolderLock::State::Held:
        return true;
    case Engine::DataFolderLock::State::Unavailable:
        Engine::Log::Warning("the data folder cannot be locked (" + folderLock_->Error() +
                                 "): a second copy started on it would not be refused",
                             dataDir.string());
        return true;
    case Engine::DataFolderLock::State::HeldByOther:
        break;
    }
    refused_ = true;
    // A holder of 0 means the process is not known, and the message then leaves it out.
    const pid_t holder = folderLock_->Holder();
    Engine::Log::Error("the game is already running on this data folder" +
                           (holder ? " (process " + std::to_string(holder) + ")" : std::string()) +
                           ": this start is refused, so that no progress is lost",
                       dataDir.string());
    if (Host::RaiseRequest::Send(holder))
        Engine::Log::Info("the running game was asked to come to the front");
    return false;
}

// The first player to finish ends the frame's work here: the monkey and the tile report are
// skipped once autoplay returns false.
bool Application::AfterStep(bool input) {
    if (autoplay_ && !autoplay_->Step()) return false;
    if (monkey_ && !monkey_->Step()) return false;
    if (tilePoints_) {
        // Measures the scale from one far point: if window point 1000 maps to screen point 2000,
        // the factor is 1000 / 2000 = 0.5 window units per screen unit. The lower bound of 1
        // avoids dividing by zero.
        const glm::vec2 corner = host_->WindowToScreen(1000, 1000);
        tilePoints_->Step(host_->World(), glm::vec2(1000.0f) / glm::max(corner, glm::vec2(1.0f)), input);
    }
    return true;
}

void Application::SetPaused(bool paused) {
    host_->SetPaused(paused);
}

bool Application::Step(bool& idle) {
    return host_->Step(idle);
}

bool Application::Frame() {
    return host_->Frame();
}

// Exit codes: 0 for help and version, 2 for bad options, 1 for a failed start, otherwise what
// Finish returns. Help is tested first, so it is shown even beside a bad option.
int Application::Run() {
    if (options_.help) {
        std::fputs(Options::Usage().c_str(), stdout);
        return 0;
    }
    if (!options_.version.empty()) {
        std::printf("%s\n", options_.version.c_str());
        return 0;
    }
    if (!options_.error.empty()) {
        std::fprintf(stderr, "velmora: %s\nRun 'velmora --help' for what each option does.\n",
                     options_.error.c_str());
        return 2;
    }
    if (!Start()) return 1;
    std::optional<long long> lastFrame = options_.frames;
    // A screenshot needs an end to the run, so without a given limit it stops at 60.
    if (!lastFrame && !options_.screenshot.empty()) lastFrame = 60;
    host_->Run(lastFrame);
    return Finish();
}

// Needs the host. Any single failure sets the code to 1 and the remaining steps still run, so
// every summary is printed. The screenshot is saved before the world quits.
int Application::Finish() {
    int code = 0;
    if (!options_.screenshot.empty() && !host_->SaveScreenshot()) code = 1;
    if (autoplay_ && options_.autoplayReport > 0)
        std::printf("%s\n%s\n", autoplay_->BalanceTable().c_str(), autoplay_->Summary().c_str());
    else if (autoplay_)
        std::printf("%s\n", autoplay_->Summary().c_str());
    if (autoplay_ && autoplay_->Failed()) code = 1;
    if (refused_) code = 1;
    if (monkey_) {
        std::printf("%s\n", monkey_->Summary().c_str());
        if (monkey_->Failed()) {
            std::fprintf(stderr, "%s\n", monkey_->Failure().c_str());
            code = 1;
        }
    }
    host_->World().Quit();
    return code;
}

// Each step is guarded, so this also works after a Start that stopped halfway or never ran.
// Without a host to close, the syncs Start may have deferred are resumed here.
void Application::Shutdown() {
    // The world quits and goes before the store closes; the window keeps its placement in it.
    if (host_)
        host_->Close();
    else
        Engine::StartupSync::Resume();
    if (store_) {
        store_->Flush();
        // The global pointer is cleared before the store is destroyed, and only if it still points
        // to this one.
        if (Engine::SettingsStore::Current() == store_.get()) Engine::SettingsStore::SetCurrent(nullptr);
        store_.reset();
    }
    // Once the store is closed, so the next copy started on the folder finds it free.
    folderLock_.reset();
    // Called with 0, SDL_WasInit returns the mask of all running subsystems, so a run that only
    // printed help skips SDL_Quit.
    if (SDL_WasInit(0)) SDL_Quit();
}

} // namespace Velmora::App
