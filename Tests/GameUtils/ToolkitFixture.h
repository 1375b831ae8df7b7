#pragma once
#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/LocalAnalyticsService.h"
#include "GameUtils/Scripts/Mmp/MmpBaseManager.h"
#include "GameUtils/Scripts/Mmp/MmpManager.h"
#include "GameUtils/Scripts/Sound/AudioClipResource.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TestScratchPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace ToolkitTest {

// An attribution service that records what reaches it.
class RecordingMmp : public Velmora::GameUtils::MmpBaseManager {
    ENGINE_COMPONENT(RecordingMmp)
public:
    void Init() override { ++inits; }
    void SendEvent(const std::string& eventName) override { events.push_back(eventName); }
    int inits = 0;
    std::vector<std::string> events;
};

// The resource root of these tests: the real root template and sounds, and a configuration
// written by each test. Decoding the sounds is slow, so the clips are loaded once and held;
// the configuration asset, which the cached root template holds too, is read again in place.
class SharedResources {
public:
    static void Use() {
        Folder& f = Instance();
        if (Engine::Resources::Root() == f.path) return;
        Engine::Resources::SetRoot(f.path);
        f.clips = Velmora::AResourcesManager::LoadDictionary<Velmora::GameUtils::AudioClipResource>(
            "Sounds/Effects");
        f.music = Velmora::AResourcesManager::LoadDictionary<Velmora::GameUtils::AudioClipResource>(
            "Sounds/Musics");
    }
    static void WriteConfig(const nlohmann::ordered_json& config) {
        const std::filesystem::path file = Instance().path / "VLConfigData.json";
        std::ofstream(file, std::ios::trunc) << config.dump(2);
        auto cached = Velmora::GameUtils::VLConfig::Create();
        auto fresh = Velmora::GameUtils::VLConfig::LoadFromFile(file);
        const std::string path = cached->Path();
        *cached = *fresh;
        cached->SetPath(path);
    }

private:
    struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() /
                   ("velmora-toolkit-resources-" + std::to_string(::getpid()))) {
            const std::filesystem::path real = VELMORA_RESOURCE_DIR;
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            std::filesystem::copy_file(real / "VLManager.json", path / "VLManager.json");
            std::filesystem::create_directory_symlink(real / "Sounds", path / "Sounds");
            for (const char* name : {"SettingsWindow.json", "SettingsDebugWindow.json"})
                std::filesystem::copy_file(real / name, path / name);
            for (const char* name : {"I18n", "I18nBase", "Sprites"})
                std::filesystem::create_directory_symlink(real / name, path / name);
        }
        ~Folder() { std::filesystem::remove_all(path); } // removes the link, not the sounds
        std::filesystem::path path;
        std::map<std::string, std::shared_ptr<Velmora::GameUtils::AudioClipResource>> clips, music;
    };
    static Folder& Instance() {
        static Folder folder;
        return folder;
    }
};

// A run of the tool kit on a manual clock: a fresh data folder with its store, the shared
// resources with a configuration made from the real asset plus the test's changes, and a world
// in which the root is started. Restart() ends the run and starts another
// on the same data folder, like quitting and relaunching the application.
class ToolkitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestScratchPath("velmora-toolkit");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        std::ifstream in(std::filesystem::path(VELMORA_RESOURCE_DIR) / "VLConfigData.json");
        config = nlohmann::ordered_json::parse(in);
        SharedResources::Use();
        previousDataFolder = Engine::DataFolder::Path();
        Engine::DataFolder::SetPath(folder / "data");
        // The root's template carries the advertising overlays, made of engine widgets.
        Engine::RegisterEngineComponents();
        Velmora::GameUtils::RegisterGameUtilsComponents();
        Engine::Random::Seed(7);
        // The machine's own locale must not choose the first language.
        Velmora::GameUtils::I18nManager::OverrideSystemLanguage(Engine::SystemLanguage::English);
    }

    void TearDown() override {
        Stop();
        Velmora::GameUtils::VLManager::OverrideTestBuild(std::nullopt);
        Velmora::GameUtils::I18nManager::OverrideSystemLanguage(std::nullopt);
        Engine::DataFolder::SetPath(previousDataFolder);
        std::filesystem::remove_all(folder);
    }

    // Starts a run: the store, the resources (with the configuration as it is now) and the
    // root, whose creation steps run here; its before-first-frame steps run with the first frame.
    void Start() {
        SharedResources::WriteConfig(config);
        store.emplace();
        store->Open(folder / "data" / "velmora.db");
        Engine::SettingsStore::SetCurrent(&*store);
        harness.emplace();
        Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
    }

    // Ends the run: the world and everything in it, then the store.
    void Stop() {
        harness.reset();
        if (store) {
            Engine::SettingsStore::SetCurrent(nullptr);
            store->Close();
            store.reset();
        }
    }

    void Restart() {
        Stop();
        Start();
    }

    Velmora::GameUtils::VLManager& Root() { return *Velmora::GameUtils::VLManager::VLMANAGER; }

    // A recording attribution service joined to the root's attribution manager.
    RecordingMmp& AddRecordingMmp() {
        auto* mmp = Root().mmpManager.Get();
        auto* service = mmp->GetNode()->CreateChild("RecordingMmp")->AddComponent<RecordingMmp>();
        mmp->AddMmp(service);
        return *service;
    }

    // The analytics events written this test, by name.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        std::ifstream in(folder / "data" / Velmora::GameUtils::LocalAnalyticsService::FileName);
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::ordered_json::parse(line).at("name").get<std::string>());
        return names;
    }
    int EventCount(const std::string& name) const {
        int count = 0;
        for (const auto& n : EventNames())
            count += n == name;
        return count;
    }

    std::filesystem::path folder;
    nlohmann::ordered_json config;
    std::optional<Engine::SettingsStore> store;
    std::optional<Testing::Harness> harness;

private:
    std::filesystem::path previousDataFolder;
};

} // namespace ToolkitTest
