#pragma once
#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/TestScratchPath.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Testing {

// What every test of the running game needs around its world: empty registries, every
// component type registered, the content under test as the resource root, and a fresh data
// folder with its own settings store, all put back afterwards.
class GameFixture : public ::testing::Test {
protected:
    void OpenEnvironment(const std::filesystem::path& resources, const std::string& prefix, uint32_t seed) {
        Velmora::VLBehaviour::ResetRegistry();
        Velmora::GameUtils::VLManager::VLMANAGER = nullptr;
        Engine::Resources::SetRoot(resources);
        Engine::RegisterEngineComponents();
        Velmora::GameUtils::RegisterGameUtilsComponents();
        Velmora::RegisterGameComponents();
        folder = TestScratchPath(prefix);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previousData_ = Engine::DataFolder::Path();
        Engine::DataFolder::SetPath(folder);
        store.Open(folder / "settings.db");
        Engine::SettingsStore::SetCurrent(&store);
        Engine::Random::Seed(seed);
        // The machine's own locale must not choose the first language.
        Velmora::GameUtils::I18nManager::OverrideSystemLanguage(Engine::SystemLanguage::English);
        // A test's game is not a player's: its sessions go nowhere.
        Velmora::GameUtils::AnalyticsManager::SetUploads(false);
    }

    void CloseEnvironment() {
        Velmora::VLBehaviour::ResetRegistry();
        Velmora::GameUtils::VLManager::VLMANAGER = nullptr;
        Engine::SettingsStore::SetCurrent(nullptr);
        store.Close();
        Engine::DataFolder::SetPath(previousData_);
        std::filesystem::remove_all(folder);
        Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
        Velmora::GameUtils::I18nManager::OverrideSystemLanguage(std::nullopt);
        Velmora::GameUtils::AnalyticsManager::SetUploads(true);
    }

    std::filesystem::path folder;
    Engine::SettingsStore store;

private:
    std::filesystem::path previousData_;
};

} // namespace Testing
