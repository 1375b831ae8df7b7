#include "App/Application.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/Screen.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"

#include <SDL.h>
#include <filesystem>

namespace Velmora::App {

namespace fs = std::filesystem;

namespace {
constexpr double HeadlessFrame = 1.0 / 60.0;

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

Application::~Application() { Shutdown(); }

bool Application::Start() {
    if (options_.seed) Engine::Random::Seed(*options_.seed);

    fs::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : fs::path(options_.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Engine::Log::Error("data folder could not be created: " + ec.message(), dataDir.string());
    Engine::DataFolder::SetPath(dataDir);
    store_ = std::make_unique<Engine::SettingsStore>();
    store_->Open(dataDir / "velmora.db");
    Engine::SettingsStore::SetCurrent(store_.get());

    Engine::Resources::SetRoot(options_.resourceDir.empty() ? Engine::Resources::FindDefaultRoot(nullptr)
                                                            : fs::path(options_.resourceDir));
    Engine::RegisterEngineComponents();

    if (options_.headless) {
        manualClock_ = std::make_unique<Engine::ManualClock>();
        world_ = std::make_unique<Engine::World>(manualClock_.get());
    } else {
        if (!OpenWindow()) return false;
        world_ = std::make_unique<Engine::World>();
    }
    Engine::World::SetCurrent(world_.get());
    if (!world_->LoadScene("Scenes/Main")) Engine::Log::Error("the main scene is missing; running an empty world");
    return true;
}

bool Application::OpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 1170,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Engine::Log::Error(std::string("window could not be opened: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Engine::Log::Error(std::string("renderer could not be created: ") + SDL_GetError());
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Engine::Screen::SetSize(w, h);
    return true;
}

void Application::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                Engine::Screen::SetSize(w, h);
            }
            break;
        default: break;
        }
    }
}

void Application::Present() {
    SDL_SetRenderDrawColor(renderer_, 0x8c, 0xc8, 0x6e, 0xff);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

int Application::Run() {
    if (options_.help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    if (!options_.error.empty()) {
        std::fprintf(stderr, "%s\n%s", options_.error.c_str(), Options::Usage());
        return 2;
    }
    if (!Start()) return 1;
    long long frame = 0;
    while (running_ && !world_->QuitRequested()) {
        if (options_.frames && frame >= *options_.frames) break;
        if (options_.headless) {
            manualClock_->Advance(HeadlessFrame);
        } else {
            PumpEvents();
        }
        world_->Step();
        if (!options_.headless) Present();
        ++frame;
    }
    world_->Quit();
    return 0;
}

void Application::Shutdown() {
    world_.reset();
    if (store_) {
        store_->Flush();
        if (Engine::SettingsStore::Current() == store_.get()) Engine::SettingsStore::SetCurrent(nullptr);
        store_.reset();
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (SDL_WasInit(0)) SDL_Quit();
}

} // namespace Velmora::App
