#pragma once
#include "App/Options.h"
#include "App/WindowPlacement.h"

#include <SDL_touch.h>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_WindowEvent;

namespace Engine {
class DrawSystem;
class World;
class Haptics;
class DataFolderLock;
class ManualClock;
class SettingsStore;
} // namespace Engine

namespace Velmora::App {

class Autoplay;
class Controls;
class Monkey;
class TilePointReport;

// Wires the layers together: data folder and store, resources, component types, the tool
// kit's root, the main scene, and the frame loop (in a window or headless).
class Application {
public:
    explicit Application(Options options);
    ~Application();

    // Runs until the window closes, the frame limit is reached or the game quits. Exit code.
    int Run();
    // The parts of Run, for benchmarks: set-up, then one frame (false once the autoplay is done).
    bool Start();
    bool Frame();
    // One frame without waiting after it: false once the run is over. idle: nothing moved and
    // nothing is due next frame, so the loop may sleep (WaitForWork, or the page skips frames).
    bool Step(bool& idle);
    void SetPaused(bool paused);
    Engine::DrawSystem* Drawing() { return drawSystem_; }
    const Options& GetOptions() const { return options_; }
    // Ends the run as the loop's end does: the automatic run's lines, then the game's quit.
    int Finish();

    Engine::World& World() { return *world_; }

private:
    // Takes the data folder for this process; false (logged, the holder asked to come to the
    // front) when another copy already plays on it.
    bool LockDataFolder(const std::filesystem::path& dataDir);
    void ComeToTheFront();
    bool OpenWindow();
    bool OpenOffscreen();
    // Handles pending events; true when any of them may change the game.
    bool PumpEvents();
    void ToggleFullscreen();
    // A minimised or unfocused window holds the game clock and the sound; true while it stays held.
    bool UpdateHold();
    // Follows the player's moves and resizes of the window, kept for the next start.
    void TrackPlacement(const SDL_WindowEvent& event);
    void WaitForWork();
    void OpenDevices();
    glm::vec2 WindowToScreen(int x, int y) const;
    void Present();
    bool SaveScreenshot() const;
    void Shutdown();
    bool Offscreen() const { return options_.headless || !options_.screenshot.empty(); }

    Options options_;
    std::unique_ptr<Engine::DataFolderLock> folderLock_;
    std::unique_ptr<Engine::ManualClock> manualClock_;
    std::unique_ptr<Engine::SettingsStore> store_;
    std::unique_ptr<Engine::Haptics> haptics_;
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<Monkey> monkey_;
    std::unique_ptr<TilePointReport> tilePoints_;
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
    bool paused_ = false;    // minimised or hidden: the game is told it went to the background
    bool unfocused_ = false; // another window has the focus
    bool held_ = false;      // the game clock and the sound stand still
    SDL_FingerID finger_ = 0; // the finger that touches; others are ignored until it lifts
    bool fingerDown_ = false;
    bool refused_ = false; // another copy plays on the data folder: this one only says so
};

} // namespace Velmora::App
