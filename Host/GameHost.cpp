#include "Host/GameHost.h"

#include "Host/Controls.h"
#include "Host/RaiseRequest.h"
#include "Host/RendererChoice.h"
#include "Host/StopSignal.h"

#include "Engine/Device/HapticsFactory.h"
#include "Engine/Device/Keyboard.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Log.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Store/StartupSync.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

namespace Velmora::Host {

namespace {
constexpr double HeadlessFrame = 1.0 / 60.0;
constexpr Uint32 FrameBudgetMs = 16; // frame cap when the display gives no vsync
constexpr Uint32 HeldWaitMs = 200;   // the loop's check of the stop signal while the game is held
} // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    Close();
}

void GameHost::InstallSignals() {
    StopSignal::Install();
    RaiseRequest::Install();
}

bool GameHost::StopRequested() {
    return StopSignal::Raised();
}

bool GameHost::Open(Engine::SettingsStore* store) {
    store_ = store;
    // A window opens the sound output and haptic devices once its first frame is up (probing
    // them takes longer than drawing it); until then the stand-ins take every request.
    if (options_.Offscreen()) GameUtils::SoundOutput::Open(true);
    haptics_ = Engine::OpenHaptics(true);
    Engine::Haptics::SetCurrent(haptics_.get());
    if (options_.Offscreen() || options_.fixedFrames) {
        // Fixed frames on a manual clock: a headless run (or screenshot) replays exactly.
        manualClock_ = std::make_unique<Engine::ManualClock>();
        world_ = std::make_unique<Engine::World>(manualClock_.get());
        Engine::Keyboard::SetSupported(false);
    }
    if (options_.Offscreen()) {
        if (!options_.screenshot.empty() && !OpenOffscreen()) return false;
    } else {
        if (!OpenWindow()) return false;
        if (!world_) world_ = std::make_unique<Engine::World>();
    }
    Engine::World::SetCurrent(world_.get());
    if (renderer_)
        drawSystem_ = &world_->AddSystem(
            Engine::Phase::Draw, std::make_unique<Engine::DrawSystem>(renderer_, target_ || softwareWindow_));
    return true;
}

void GameHost::SetIcon(SDL_Surface* icon) {
    if (window_ && icon) SDL_SetWindowIcon(window_, icon);
}

void GameHost::ComeToTheFront() {
    Engine::Log::Info("another start on this data folder was refused; this game comes to the front");
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

bool GameHost::OpenWindow() {
    RendererChoice::Prepare();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    // Pads play too; without them the keys and touches still do.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Engine::Log::Warning(std::string("pads cannot be used: ") + SDL_GetError());
    std::vector<SDL_Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0) displays.push_back(usable);
    }
    placement_ = RestorePlacement(store_ ? LoadPlacement(*store_) : std::nullopt, displays);
    if (options_.fullscreen) placement_.fullscreen = true;
    controls_ = std::make_unique<Controls>([this] { return back && back(); });
    window_ = SDL_CreateWindow(options_.title.c_str(), placement_.x, placement_.y, placement_.width,
                               placement_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (placement_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        Engine::Log::Error(std::string("window could not be opened: ") + SDL_GetError());
        return false;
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

bool GameHost::OpenOffscreen() {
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

bool GameHost::SaveScreenshot() const {
    if (!target_) return false;
    if (IMG_SavePNG(target_, options_.screenshot.c_str()) != 0) {
        Engine::Log::Error(std::string("screenshot could not be written: ") + IMG_GetError(),
                           options_.screenshot);
        return false;
    }
    Engine::Log::Info("screenshot written", options_.screenshot);
    return true;
}

glm::vec2 GameHost::WindowToScreen(int x, int y) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    return {static_cast<float>(x) * static_cast<float>(Engine::Screen::Width()) /
                static_cast<float>(std::max(1, ww)),
            static_cast<float>(y) * static_cast<float>(Engine::Screen::Height()) /
                static_cast<float>(std::max(1, wh))};
}

bool GameHost::PumpEvents() {
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Pointer moves without a pressed button change nothing; everything else may.
        input = input || !(e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK));
        if (e.type != SDL_KEYDOWN && controls_->Handle(e, *world_)) continue;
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
            } else {
                controls_->Handle(e, *world_);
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

void GameHost::ToggleFullscreen() {
    placement_.fullscreen = !placement_.fullscreen;
    if (SDL_SetWindowFullscreen(window_, placement_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Engine::Log::Warning(std::string("the window could not switch to or from fullscreen: ") +
                             SDL_GetError());
        placement_.fullscreen = !placement_.fullscreen;
    }
}

void GameHost::TrackPlacement(const SDL_WindowEvent& event) {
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

void GameHost::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    world_->Pause(paused);
}

void GameHost::Present() {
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

void GameHost::OpenDevices() {
    GameUtils::SoundOutput::Open(false);
    if (held_) GameUtils::SoundOutput::Device().Suspend(true);
    auto haptics = Engine::OpenHaptics(false);
    Engine::Haptics::SetCurrent(haptics.get());
    haptics_ = std::move(haptics);
}

void GameHost::WaitForWork() {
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

bool GameHost::UpdateHold() {
    // Runs that play by themselves or count frames go on in the background.
    const bool hold = !options_.playsOn && (paused_ || unfocused_);
    if (hold == held_) return held_;
    held_ = hold;
    GameUtils::SoundOutput::Device().Suspend(hold);
    return false; // the frame that starts a hold still runs, taking the wait before it
}

bool GameHost::Step(bool& idle) {
    idle = false;
    bool input = false;
    // Also while held: a second start asks this copy to the front when it is in the background.
    if (RaiseRequest::Take()) ComeToTheFront();
    if (!options_.Offscreen()) {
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
    if (afterStep && !afterStep(input)) return false;
    if (!options_.Offscreen()) {
        Present();
        // The automatic players touch on their own clock, and a run of counted frames counts
        // drawn ones, so none lets the loop sleep.
        idle = !input && !options_.playsOn && drawSystem_ && drawSystem_->Changed().empty();
    }
    return true;
}

bool GameHost::Frame() {
    Uint32 started = SDL_GetTicks();
    bool idle = false;
    if (!Step(idle)) return false;
    if (options_.Offscreen()) return true;
    if (idle) {
        WaitForWork();
        return true;
    }
    // Without vsync the loop would spin; keep to about 60 frames a second.
    Uint32 spent = SDL_GetTicks() - started;
    if (spent < FrameBudgetMs) SDL_Delay(FrameBudgetMs - spent);
    return true;
}

void GameHost::Run(std::optional<long long> lastFrame) {
    const Uint64 startedAt = SDL_GetPerformanceCounter();
    long long frame = 0;
    while (running_ && !world_->QuitRequested() && !StopSignal::Raised()) {
        if (lastFrame && frame >= *lastFrame) break;
        if (!Frame()) break;
        ++frame;
    }
    if (options_.headless) {
        const double wall = static_cast<double>(SDL_GetPerformanceCounter() - startedAt) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
        char line[128];
        std::snprintf(line, sizeof line, "ran %lld frames (%.1f s of game time) in %.3f s", frame,
                      world_->GameTime(), wall);
        Engine::Log::Info(line);
    }
}

void GameHost::Close() {
    // A window closed before its first paint: the stores close with their own sync levels.
    Engine::StartupSync::Resume();
    if (world_ && Engine::World::Current() == world_.get()) Engine::World::SetCurrent(nullptr);
    world_.reset();
    drawSystem_ = nullptr;
    controls_.reset();
    if (window_ && store_) SavePlacement(*store_, placement_);
    store_ = nullptr;
    if (haptics_) {
        Engine::Haptics::SetCurrent(nullptr);
        haptics_.reset();
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (target_) SDL_FreeSurface(target_);
    renderer_ = nullptr;
    window_ = nullptr;
    target_ = nullptr;
    if (SDL_WasInit(0)) SDL_Quit();
}

} // namespace Velmora::Host
