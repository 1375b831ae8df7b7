/*
 * Keeps a scratch tree of links to the real resources, swaps single files in it for fuzz input,
 * and runs short game sessions on it. Init comes first, since it sets the paths the other
 * functions build on; repeated calls do nothing. A target then replaces a resource and calls one
 * of the play functions, which share one routine that builds a world, steps it and tears it down.
 * Process-wide state is reset around that routine, so a run does not start from the last one's.
 */
#include "Fuzz/FuzzSupport.h"

#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/Keyboard.h"
#include "Engine/Device/Screen.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Time.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Fuzz {
namespace {
// Empty until Init assigns it; paths joined to it earlier would be relative to the working
// directory.
fs::path& Root() {
    static fs::path root;
    return root;
}
fs::path& Data() {
    static fs::path data;
    return data;
}

// The main scene reduced to its game root, as a scene of its own beside it in the mirror.
constexpr const char* GameObjectsScene = "Scenes/FuzzGameObjects";

void WriteGameObjectsScene() {
    // Reads the real file rather than the mirror, so a replaced Scenes/Main.json cannot change
    // this scene.
    std::ifstream in(fs::path(VELMORA_RESOURCE_DIR) / "Scenes/Main.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which is no object
    // and so ends in the abort below.
    auto scene = nlohmann::ordered_json::parse(in, nullptr, false);
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    if (scene.is_object() && scene["roots"].is_array())
        for (const auto& root : scene["roots"])
            if (root.is_object() && root.value("name", "") == "Main") kept.push_back(root);
    // Without it the board target would fuzz nothing: stop loudly instead.
    if (kept.empty()) {
        std::fprintf(stderr, "fuzz: Scenes/Main.json has no root named Main\n");
        std::abort();
    }
    scene["roots"] = kept;
    std::ofstream(Root() / (std::string(GameObjectsScene) + ".json")) << scene.dump();
}

// A fresh world on a manual clock with the tool kit and / or a scene, stepped as the public
// forms say, and torn down again.
void Play(bool toolkit, const char* scene, int frames, const std::function<void()>& then) {
    Velmora::VLBehaviour::ResetRegistry();
    Velmora::GameUtils::VLManager::VLMANAGER = nullptr;
    Engine::Random::Seed(1);
    {
        // Declared before the world, which keeps a raw pointer to it, so that it is destroyed
        // after the world.
        Engine::ManualClock clock;
        Engine::World world(&clock);
        Engine::World::SetCurrent(&world);
        if (toolkit) Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
        // A null scene skips loading and still steps; a failed load skips both the frames and the
        // callback but not the teardown.
        if (!scene || world.LoadScene(scene)) {
            world.StepFrames(frames, 1.0 / 60.0);
            if (then) {
                then();
                // Lets work the callback queued, such as end-of-frame destruction, take effect.
                world.StepFrames(1, 1.0 / 60.0);
            }
        }
        world.Quit();
        Engine::World::SetCurrent(nullptr);
    }
    Velmora::VLBehaviour::ResetRegistry();
    Velmora::GameUtils::VLManager::VLMANAGER = nullptr;
}

// Expects an absolute source, because a relative link target resolves from the link's own folder,
// and an empty destination, because creating a link over an existing file throws.
void Mirror(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory())
            Mirror(entry.path(), target);
        else
            fs::create_symlink(entry.path(), target);
    }
}
} // namespace

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&, const std::string&) {});
    // The process id keeps fuzzers running in parallel out of each other's files.
    const fs::path scratch = fs::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    Root() = scratch / "resources";
    Data() = scratch / "data";
    Mirror(VELMORA_RESOURCE_DIR, Root());
    // Needs the Scenes folder that Mirror has just made.
    WriteGameObjectsScene();
    fs::create_directories(Data());
    Engine::Resources::SetRoot(Root());
    Engine::DataFolder::SetPath(Data());
    Engine::RegisterEngineComponents();
    Velmora::GameUtils::RegisterGameUtilsComponents();
    Velmora::RegisterGameComponents();
    Velmora::GameUtils::SoundOutput::Open(true);
    Engine::Keyboard::SetSupported(false);
    Engine::Screen::SetSize(1248, 2688);
    // Root's static was constructed before this registration, so it is still alive when the
    // handler runs. Removal deletes the links, not their targets.
    std::atexit([] {
        std::error_code error;
        fs::remove_all(Root().parent_path(), error);
    });
}

void PutResource(const std::string& path, std::string_view bytes) {
    const fs::path file = Root() / path;
    // The mirror's files are links to the real resources: unlink first, never write through.
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
    // The cache name has no extension: "Maps/Map0.json" is forgotten as "Maps/Map0".
    Engine::Resources::Forget(fs::path(path).replace_extension().generic_string());
}

// The path must exist among the real resources, or the new link dangles.
void RestoreResource(const std::string& path) {
    const fs::path file = Root() / path;
    fs::remove(file);
    fs::create_symlink(fs::path(VELMORA_RESOURCE_DIR) / path, file);
    Engine::Resources::Forget(fs::path(path).replace_extension().generic_string());
}

const fs::path& DataFolder() {
    return Data();
}

void PlayMainScene(int frames, const std::function<void()>& then) {
    Play(true, "Scenes/Main", frames, then);
}

void PlayGameObjects(int frames, const std::function<void()>& then) {
    Play(false, GameObjectsScene, frames, then);
}

void PlayToolkit(int frames, const std::function<void()>& then) {
    Play(true, nullptr, frames, then);
}

} // namespace Fuzz
