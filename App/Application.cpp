#include "App/Application.h"

#include "App/BackKey.h"
#include "App/Drivers/Autoplay.h"
#include "App/Drivers/Monkey.h"
#include "App/GameIcon.h"
#include "App/RaiseRequest.h"
#include "App/RendererChoice.h"
#include "App/ResourceRoot.h"
#include "App/StopSignal.h"
#include "App/TilePointReport.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/Device/ApplicationInfo.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/DataFolderLock.h"
#include "Engine/Device/HapticsFactory.h"
#include "Engine/Device/Keyboard.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Store/StartupSync.h"
#include "Engine/World.h"

#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/RequestManager.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "Src/Scripts/GameComponents.h"
#include "VelmoraVersion.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

namespace Velmora::App {

namespace fs = std::filesystem;

namespace {
constexpr double HeadlessFrame = 1.0 / 60.0;
constexpr Uint32 FrameBudgetMs = 16; // frame cap when the display gives no vsync
constexpr const char* GameIdentifier = "com.velmora.game";
constexpr int WindowIconSize = 64;
constexpr Uint32 HeldWaitMs = 200; // the loop's check of the stop signal while the game is held
// Shown instead of the game when another copy already plays on the same data folder.
constexpr const char* AlreadyRunningScene = "Scenes/AlreadyRunning";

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

Application::~Application() {
    autoplay_.reset();
    monkey_.reset();
    Shutdown();
}

bool Application::Start() {
#ifdef __GLIBC__
    // Decoded pictures are large and short-lived: a fixed threshold keeps them in their own
    // mappings, given back when freed, where glibc's sliding one would leave them in the heap
    // after the first is freed and raise the peak of every later screen.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    StopSignal::Install();
    Engine::Log::SetMinimumLevel(options_.verbose ? Engine::LogLevel::Debug
                                 : options_.quiet ? Engine::LogLevel::Warning
                                                  : Engine::LogLevel::Info);
    RaiseRequest::Install();
    const unsigned seed = options_.RunSeed();
    Engine::Random::Seed(seed);
    Engine::ApplicationInfo::Set(GameIdentifier, VELMORA_VERSION);
    GameUtils::RequestManager::SetBaseUrlOverride(options_.analyticsUrl);
    GameUtils::AnalyticsManager::SetUploads(options_.Uploads());

    fs::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : fs::path(options_.dataDir);
    if ((options_.autoplayReport > 0 || options_.monkey > 0) && options_.dataDir.empty()) {
        // The report and the monkey play on; they must not touch the player's own progress.
        dataDir = fs::temp_directory_path() /
                  ("velmora-scratch-" + std::to_string(::getpid()) + "-" + std::to_string(SDL_GetTicks64()));
        fs::remove_all(dataDir);
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Engine::Log::Error("data folder could not be created: " + ec.message(), dataDir.string());
    Engine::DataFolder::SetPath(dataDir);
    // In a window, the stores' syncs wait for the first frame on screen.
    if (!Offscreen()) Engine::StartupSync::Defer();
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
    // A window opens the sound output and haptic devices once its first frame is up (probing
    // them takes longer than drawing it); until then the stand-ins take every request.
    if (Offscreen()) GameUtils::SoundOutput::Open(true);
    haptics_ = Engine::OpenHaptics(true);
    Engine::Haptics::SetCurrent(haptics_.get());

    Engine::RegisterEngineComponents();
    GameUtils::RegisterGameUtilsComponents();
    RegisterGameComponents();
    // The mediation services this build ships; the configuration picks one by name.
    GameUtils::HouseAdService::Register();

    if (Offscreen() || options_.fixedFrames) {
        // Fixed frames on a manual clock: a headless run (or screenshot) replays exactly.
        manualClock_ = std::make_unique<Engine::ManualClock>();
        world_ = std::make_unique<Engine::World>(manualClock_.get());
        Engine::Keyboard::SetSupported(false);
    }
    if (Offscreen()) {
        if (!options_.screenshot.empty() && !OpenOffscreen()) return false;
    } else {
        if (!OpenWindow()) return false;
        if (!world_) world_ = std::make_unique<Engine::World>();
        if (std::getenv("VELMORA_TILE_POINTS")) tilePoints_ = std::make_unique<TilePointReport>();
    }
    Engine::World::SetCurrent(world_.get());
    if (renderer_)
        drawSystem_ = &world_->AddSystem(
            Engine::Phase::Draw, std::make_unique<Engine::DrawSystem>(renderer_, target_ || softwareWindow_));
    if (refused_) {
        if (!world_->LoadScene(AlreadyRunningScene))
            Engine::Log::Error(std::string("the notice \"") + AlreadyRunningScene + "\" could not be loaded");
        return true;
    }
    GameUtils::VLBootstrapper::ExecuteVLManager();
    if (!world_->LoadScene("Scenes/Main")) {
        Engine::Log::Error(
            "the main scene \"Scenes/Main\" could not be loaded: the game cannot run without it");
        return false;
    }
    if (options_.autoplay > 0 || options_.autoplayReport > 0)
        autoplay_ = std::make_unique<Autoplay>(*world_, options_.autoplay, options_.autoplayReport,
                                               !options_.noBonuses);
    if (options_.monkey > 0) monkey_ = std::make_unique<Monkey>(*world_, options_.monkey, seed);
    return true;
}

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
    const pid_t holder = folderLock_->Holder();
    Engine::Log::Error("the game is already running on this data folder" +
                           (holder ? " (process " + std::to_string(holder) + ")" : std::string()) +
                           ": this start is refused, so that no progress is lost",
                       dataDir.string());
    if (RaiseRequest::Send(holder)) Engine::Log::Info("the running game was asked to come to the front");
    return false;
}

void Application::ComeToTheFront() {
    Engine::Log::Info("another start on this data folder was refused; this game comes to the front");
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

bool Application::OpenWindow() {
    RendererChoice::Prepare();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    std::vector<SDL_Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0) displays.push_back(usable);
    }
    placement_ = RestorePlacement(store_ ? LoadPlacement(*store_) : std::nullopt, displays);
    if (options_.fullscreen) placement_.fullscreen = true;
    window_ = SDL_CreateWindow("Velmora", placement_.x, placement_.y, placement_.width, placement_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (placement_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        Engine::Log::Error(std::string("window could not be opened: ") + SDL_GetError());
        return false;
    }
    if (SDL_Surface* icon = DrawGameIcon(Engine::Resources::Root(), WindowIconSize)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    renderer_ = RendererChoice::Create(window_);
    if (!renderer_) {
        Engine::Log::Error(std::string("renderer could not be created: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    softwareWindow_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Engine::Screen::SetSize(w, h);
    return true;
}

bool Application::OpenOffscreen() {
    // A software renderer drawing into a plain surface: no display or video driver needed.
    target_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) {
        Engine::Log::Error(std::string("offscreen renderer could not be created: ") + SDL_GetError());
        return false;
    }
    Engine::Screen::SetSize(options_.width, options_.height);
    return true;
}

bool Application::SaveScreenshot() const {
    if (!target_) return false;
    if (IMG_SavePNG(target_, options_.screenshot.c_str()) != 0) {
        Engine::Log::Error(std::string("screenshot could not be written: ") + IMG_GetError(),
                           options_.screenshot);
        return false;
    }
    Engine::Log::Info("screenshot written", options_.screenshot);
    return true;
}

glm::vec2 Application::WindowToScreen(int x, int y) const {
    // Window coordinates to drawable pixels (they differ on high-density displays).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {static_cast<float>(x) * static_cast<float>(Engine::Screen::Width()) /
                static_cast<float>(std::max(1, ww)),
            static_cast<float>(y) * static_cast<float>(Engine::Screen::Height()) /
                static_cast<float>(std::max(1, wh))};
}

bool Application::PumpEvents() {
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Pointer moves without a pressed button change nothing; everything else may.
        input = input || !(e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK));
        switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                glm::vec2 p = WindowToScreen(e.button.x, e.button.y);
                auto& input = Engine::TouchInput::Of(*world_);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.TouchDown(p);
                else
                    input.TouchUp(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                Engine::TouchInput::Of(*world_).TouchMove(WindowToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger touches, as one mouse clicks: a second finger down meanwhile is ignored.
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                break;
            }
            glm::vec2 p(e.tfinger.x * static_cast<float>(Engine::Screen::Width()),
                        e.tfinger.y * static_cast<float>(Engine::Screen::Height()));
            auto& input = Engine::TouchInput::Of(*world_);
            if (e.type == SDL_FINGERDOWN) input.TouchDown(p);
            if (e.type == SDL_FINGERMOTION) input.TouchMove(p);
            if (e.type == SDL_FINGERUP) {
                input.TouchUp(p);
                fingerDown_ = false;
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (auto k = Engine::Keyboard::Current()) k->Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                   (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
            } else if (auto k = Engine::Keyboard::Current()) {
                if (e.key.keysym.sym == SDLK_RETURN) k->Submit();
                if (e.key.keysym.sym == SDLK_ESCAPE) k->Cancel();
                if (e.key.keysym.sym == SDLK_BACKSPACE) k->Backspace();
            } else if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                       !e.key.repeat) {
                PressBack();
            }
            break;
        case SDL_WINDOWEVENT:
            // A minimised or hidden window is the desktop's form of the app going to the
            // background. Both can come for one change, so only changes reach the game.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                SetPaused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
            TrackPlacement(e.window);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                Engine::Screen::SetSize(w, h);
            }
            break;
        default:
            break;
        }
    }
    return input;
}

void Application::ToggleFullscreen() {
    placement_.fullscreen = !placement_.fullscreen;
    if (SDL_SetWindowFullscreen(window_, placement_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Engine::Log::Warning(std::string("the window could not switch to or from fullscreen: ") +
                             SDL_GetError());
        placement_.fullscreen = !placement_.fullscreen;
    }
}

void Application::TrackPlacement(const SDL_WindowEvent& event) {
    // A fullscreen or maximised window keeps the size it will come back to.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    if (event.event == SDL_WINDOWEVENT_MOVED) {
        placement_.x = event.data1;
        placement_.y = event.data2;
    }
    if (event.event == SDL_WINDOWEVENT_RESIZED) {
        placement_.width = event.data1;
        placement_.height = event.data2;
    }
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    world_->Pause(paused);
}

void Application::Present() {
    // Only what changed goes out; an uncovered window gets the kept frame again.
    static const std::vector<SDL_Rect> none;
    const std::vector<SDL_Rect>& changed = drawSystem_ ? drawSystem_->Changed() : none;
    bool shown = exposed_ || !changed.empty();
    if (softwareWindow_) {
        SDL_RenderFlush(renderer_);
        if (exposed_)
            SDL_UpdateWindowSurface(window_);
        else if (!changed.empty())
            SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    } else if (shown) {
        if (changed.empty() && drawSystem_) drawSystem_->ShowAgain();
        SDL_RenderPresent(renderer_);
    }
    exposed_ = false;
    if (shown && !painted_) {
        painted_ = true;
        // For scripts/measure: the wall-clock moment of the first frame on screen.
        if (std::getenv("VELMORA_PAINT_STAMP")) {
            timespec t{};
            clock_gettime(CLOCK_REALTIME, &t);
            std::printf("first-paint-ns %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
            std::fflush(stdout);
        }
        Engine::StartupSync::Resume();
        OpenDevices();
    }
}

void Application::OpenDevices() {
    GameUtils::SoundOutput::Open(false);
    if (held_) GameUtils::SoundOutput::Device().Suspend(true);
    auto haptics = Engine::OpenHaptics(false);
    Engine::Haptics::SetCurrent(haptics.get());
    haptics_ = std::move(haptics);
}

void Application::WaitForWork() {
    // Nothing moved: sleep until input or the next timed step rather than draw the same frame.
    double due = world_->SecondsUntilDue();
    if (due * 1000.0 < FrameBudgetMs) {
        SDL_Delay(FrameBudgetMs);
        return;
    }
    // SDL's wait resumes after a signal, so the wait goes in slices that look at the stop
    // signal in between (without stepping the world).
    constexpr Uint64 StopCheckMs = 200;
    Uint64 until = std::isinf(due) ? std::numeric_limits<Uint64>::max()
                                   : SDL_GetTicks64() + static_cast<Uint64>(std::ceil(due * 1000.0));
    while (!StopSignal::Raised() && !RaiseRequest::Pending()) {
        Uint64 now = SDL_GetTicks64();
        if (now >= until) break;
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(until - now, StopCheckMs)))) break;
    }
    world_->ResumeAfterWait();
}

bool Application::UpdateHold() {
    // Runs that play by themselves or count frames go on in the background.
    const bool hold = !autoplay_ && !monkey_ && !options_.frames && (paused_ || unfocused_);
    if (hold == held_) return held_;
    held_ = hold;
    GameUtils::SoundOutput::Device().Suspend(hold);
    return false; // the frame that starts a hold still runs, taking the wait before it
}

bool Application::Step(bool& idle) {
    idle = false;
    bool input = false;
    // Also while held: a second start asks this copy to the front when it is in the background.
    if (RaiseRequest::Take()) ComeToTheFront();
    if (!Offscreen()) {
        input = PumpEvents();
        if (UpdateHold()) {
            // The game clock stands still: the first frame after the hold is capped like any.
            if (exposed_) Present();
#ifndef __EMSCRIPTEN__
            SDL_WaitEventTimeout(nullptr, static_cast<int>(HeldWaitMs));
#endif
            return true;
        }
    }
    if (manualClock_) manualClock_->Advance(HeadlessFrame);
    world_->Step();
    if (autoplay_ && !autoplay_->Step()) return false;
    if (monkey_ && !monkey_->Step()) return false;
    if (!Offscreen()) {
        if (tilePoints_) {
            const glm::vec2 corner = WindowToScreen(1000, 1000);
            tilePoints_->Step(*world_, glm::vec2(1000.0f) / glm::max(corner, glm::vec2(1.0f)), input);
        }
        Present();
        // The automatic players touch on their own clock, and a run of counted frames counts
        // drawn ones, so none lets the loop sleep.
        idle = !input && !autoplay_ && !monkey_ && !options_.frames && drawSystem_ &&
               drawSystem_->Changed().empty();
    }
    return true;
}

bool Application::Frame() {
    Uint32 started = SDL_GetTicks();
    bool idle = false;
    if (!Step(idle)) return false;
    if (Offscreen()) return true;
    if (idle) {
        WaitForWork();
        return true;
    }
    // Without vsync the loop would spin; keep to about 60 frames a second.
    Uint32 spent = SDL_GetTicks() - started;
    if (spent < FrameBudgetMs) SDL_Delay(FrameBudgetMs - spent);
    return true;
}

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
    Uint64 startedAt = SDL_GetPerformanceCounter();
    long long frame = 0;
    long long lastFrame = options_.frames ? *options_.frames : (options_.screenshot.empty() ? -1 : 60);
    while (running_ && !world_->QuitRequested() && !StopSignal::Raised()) {
        if (lastFrame >= 0 && frame >= lastFrame) break;
        if (!Frame()) break;
        ++frame;
    }
    if (options_.headless) {
        double wall = static_cast<double>(SDL_GetPerformanceCounter() - startedAt) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
        char line[128];
        std::snprintf(line, sizeof line, "ran %lld frames (%.1f s of game time) in %.3f s", frame,
                      world_->GameTime(), wall);
        Engine::Log::Info(line);
    }
    return Finish();
}

int Application::Finish() {
    int code = 0;
    if (!options_.screenshot.empty() && !SaveScreenshot()) code = 1;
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
    world_->Quit();
    return code;
}

void Application::Shutdown() {
    // A window closed before its first paint: the stores close with their own sync levels.
    Engine::StartupSync::Resume();
    world_.reset();
    if (window_ && store_) SavePlacement(*store_, placement_);
    if (haptics_) {
        Engine::Haptics::SetCurrent(nullptr);
        haptics_.reset();
    }
    if (store_) {
        store_->Flush();
        if (Engine::SettingsStore::Current() == store_.get()) Engine::SettingsStore::SetCurrent(nullptr);
        store_.reset();
    }
    // Once the store is closed, so the next copy started on the folder finds it free.
    folderLock_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (target_) SDL_FreeSurface(target_);
    renderer_ = nullptr;
    window_ = nullptr;
    target_ = nullptr;
    if (SDL_WasInit(0)) SDL_Quit();
}

} // namespace Velmora::App
