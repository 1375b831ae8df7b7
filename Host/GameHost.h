#pragma once
#include "Host/ToolkitBack.h"
#include "Host/WindowPlacement.h"

#include <SDL_touch.h>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_WindowEvent;

namespace Engine {
class DrawSystem;
class World;
class Haptics;
class ManualClock;
class SettingsStore;
} // namespace Engine

namespace Velmora::Host {

class Controls;

// How a game is hosted: in a window, or headless, or drawn offscreen into a picture.
struct HostOptions {
    std::string title = "Game";
    // No window, audio device or drawing, on fixed 1/60 s frames: a run that replays exactly.
    bool headless = false;
    // Draws offscreen with the software renderer and writes this PNG at the end.
    std::string screenshot;
    int width = 540, height = 1170; // pixels of the offscreen picture
    // Fixed frames on a manual clock in a window as well (automatic runs that must replay).
    bool fixedFrames = false;
    bool fullscreen = false;
    // The run plays by itself or counts frames: it neither holds in the background nor sleeps.
    bool playsOn = false;

    bool Offscreen() const { return headless || !screenshot.empty(); }
};

// The generic host of a game on the kit: the window (its placement kept in the store, F11 and
// Alt+Enter for fullscreen, a phone-shaped default fitted to the display) with the renderer
// chosen for the machine, the event pump (mouse and one finger as touches, text entry, keys and
// pads through Controls), the hold while minimised or unfocused (game clock and sound stand
// still), a loop that sleeps while nothing moves, SIGINT / SIGTERM as a close, and a second
// start's request to come to the front. Knows the engine and the kit, no game.
//
// Order: InstallSignals() first thing; then the game's data folder, store, resource root and
// component types; then Open(), the game's scene loaded into World(), and Run().
// examples/hello-kit is the smallest game wired so.
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The stop signals and the raise request, before SDL starts and before any data folder lock.
    static void InstallSignals();
    // True (once) when the run was asked to stop by a signal.
    static bool StopRequested();

    // Opens the window or the offscreen target, the sound output and haptics, and makes the
    // world (current). store keeps the window's placement (may be null). False, logged, on failure.
    bool Open(Engine::SettingsStore* store);
    Engine::World& World() { return *world_; }
    Engine::DrawSystem* Drawing() { return drawSystem_; }
    const HostOptions& Options() const { return options_; }
    void SetIcon(SDL_Surface* icon);

    // What the game adds. back: the back key (Escape, a phone's back key, a pad's B), by default
    // the kit's windows alone; a game puts its own windows after them. afterStep: after each
    // world step, told whether events came this frame; false ends the run.
    std::function<bool()> back = ToolkitBack;
    std::function<bool(bool input)> afterStep;

    // Runs frames until the window closes, the game quits, a stop signal comes, afterStep ends it
    // or lastFrame frames have run (none: no limit). A headless run logs its frames and times.
    void Run(std::optional<long long> lastFrame);
    // One frame, waiting after it as the loop does (sleeping while nothing moves); false once over.
    bool Frame();
    // One frame without waiting after it: false once the run is over. idle: nothing moved and
    // nothing is due next frame, so the loop may sleep (or the page skips frames).
    bool Step(bool& idle);
    void SetPaused(bool paused);
    // The game clock and the sound stand still (minimised, hidden or unfocused).
    bool Held() const { return held_; }
    bool SaveScreenshot() const;
    // Window coordinates to drawable pixels (they differ on high-density displays).
    glm::vec2 WindowToScreen(int x, int y) const;
    bool Windowed() const { return window_ != nullptr; }
    // The world goes, then the window (its placement kept) and the devices. Idempotent.
    void Close();

private:
    bool OpenWindow();
    bool OpenOffscreen();
    void ComeToTheFront();
    // Handles pending events; true when any of them may change the game.
    bool PumpEvents();
    void ToggleFullscreen();
    // A minimised or unfocused window holds the game clock and the sound; true while it stays held.
    bool UpdateHold();
    // Follows the player's moves and resizes of the window, kept for the next start.
    void TrackPlacement(const SDL_WindowEvent& event);
    void WaitForWork();
    void OpenDevices();
    void Present();

    HostOptions options_;
    Engine::SettingsStore* store_ = nullptr;
    std::unique_ptr<Engine::ManualClock> manualClock_;
    std::unique_ptr<Engine::Haptics> haptics_;
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Controls> controls_;
    SDL_Window* window_ = nullptr;
    WindowPlacement placement_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr; // offscreen drawing (screenshots)
    Engine::DrawSystem* drawSystem_ = nullptr;
    bool softwareWindow_ = false; // SDL's software renderer on the window: present by rectangles
    bool exposed_ = false;        // the window was uncovered: show the whole kept frame
    bool painted_ = false;
    bool running_ = true;
    bool paused_ = false;     // minimised or hidden: the game is told it went to the background
    bool unfocused_ = false;  // another window has the focus
    bool held_ = false;       // the game clock and the sound stand still
    SDL_FingerID finger_ = 0; // the finger that touches; others are ignored until it lifts
    bool fingerDown_ = false;
};

} // namespace Velmora::Host
