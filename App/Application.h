#pragma once
#include "App/Options.h"

#include <filesystem>
#include <memory>

namespace Engine {
class DrawSystem;
class World;
class DataFolderLock;
class SettingsStore;
} // namespace Engine

namespace Velmora::Host {
class GameHost;
}

namespace Velmora::App {

class Autoplay;
class Monkey;
class TilePointReport;

// Velmora on the kit's host (Host::GameHost): the command line, the data folder with its lock
// and store, the resources, the component types, the tool kit's root, the main scene, and the
// automatic players.
class Application {
public:
    explicit Application(Options options);
    ~Application();

    // Runs until the window closes, the frame limit is reached or the game quits. Exit code.
    int Run();
    // The parts of Run, for benchmarks and the page: set-up, then one frame (false once the
    // autoplay is done).
    bool Start();
    bool Frame();
    // One frame without waiting after it (see Host::GameHost::Step).
    bool Step(bool& idle);
    void SetPaused(bool paused);
    // The game clock and the sound stand still (minimised, hidden or unfocused): only an event
    // can change anything.
    bool Held() const;
    Engine::DrawSystem* Drawing();
    const Options& GetOptions() const { return options_; }
    // Ends the run as the loop's end does: the automatic run's lines, then the game's quit.
    int Finish();

    Engine::World& World();

private:
    // Takes the data folder for this process; false (logged, the holder asked to come to the
    // front) when another copy already plays on it.
    bool LockDataFolder(const std::filesystem::path& dataDir);
    // After each frame's step: the automatic players and the tile points' report.
    bool AfterStep(bool input);
    void Shutdown();

    Options options_;
    std::unique_ptr<Engine::DataFolderLock> folderLock_;
    std::unique_ptr<Engine::SettingsStore> store_;
    std::unique_ptr<Host::GameHost> host_;
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<Monkey> monkey_;
    std::unique_ptr<TilePointReport> tilePoints_;
    bool refused_ = false; // another copy plays on the data folder: this one only says so
};

} // namespace Velmora::App
