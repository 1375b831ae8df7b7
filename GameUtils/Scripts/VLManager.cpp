/*
 * Sets up the tool kit's single root and turns the game's level reports into analytics calls and
 * stored counts. Awake claims the shared VLMANAGER handle and settles the configuration; Start
 * then counts the launch, which needs the data manager's handle to be filled by that time. A level
 * runs from OnGameStarted to _OnGameFinished, where the public OnGameFinished forms meet, and
 * _hasGameStarted pairs the two.
 */
#include "GameUtils/Scripts/VLManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/Mmp/MmpManager.h"
#include "GameUtils/Scripts/Utils/VlJson.h"
#include "GameUtils/Scripts/VLDataManager.h"

#include <nlohmann/json.hpp>

namespace Velmora::GameUtils {

Engine::Ref<VLManager> BaseManager::VLMANAGER;

void BaseManager::vlManager(VLManager* root) {
    VLMANAGER = root;
}

namespace {
// While empty, the build's own kind decides. Awake reads it once for the log settings, so an
// override made later does not bring those logs back.
std::optional<bool> g_testBuildOverride;
} // namespace

void VLManager::Fields(Engine::FieldIO& io) {
    io("vlConfig", vlConfig);
}

bool VLManager::IsTestBuild() {
    if (g_testBuildOverride) return *g_testBuildOverride;
#ifdef VELMORA_TEST_BUILD
    return true;
#else
    return false;
#endif
}

void VLManager::OverrideTestBuild(std::optional<bool> value) {
    g_testBuildOverride = value;
}

void VLManager::Awake() {
    Engine::Node* node = GetNode();
    Engine::World* world = GetWorld();
    if (VLMANAGER && VLMANAGER.Get() != this) {
        // A second root: switched off before any manager under it is created, gone at the
        // end of the frame.
        node->SetActive(false);
        if (world) world->Destroy(node);
        return;
    }
    // Set here so that managers waking after the root can find it and fill their handles.
    VLMANAGER = this;
    if (world) world->DontDestroyOnLoad(node);
    if (!vlConfig) {
        Engine::Log::Error("[GameUtils] VLManager : no configuration asset, the defaults are used");
        vlConfig = std::make_shared<VLConfig>();
    }
    if (!IsTestBuild()) {
        // This changes the shared configuration object itself, so everyone holding it sees the
        // logs off. ABDebugLog is true by default and needs clearing even for a default
        // configuration.
        vlConfig->activeLogs = VLLogCategories{};
        vlConfig->ABDebugLog = false;
    }
    Engine::Log::Info("[GameUtils] VLManager : Initialize !");
}

void VLManager::Start() {
    // Counted before the check, so the twentieth launch is the one that reads 20.
    dataManager->IncrementPlayerLaunchCount();
    CheckMmpLaunchCountEvent();
}

int VLManager::GetPlayerLaunchCount() const {
    return VLMANAGER->dataManager->GetPlayerLaunchCount();
}

// Holds only after Start has counted this launch; before that a first run still reads 0.
bool VLManager::IsFirstTimeAppLaunched() const {
    return GetPlayerLaunchCount() == 1;
}

void VLManager::CheckMmpLaunchCountEvent() {
    if (GetPlayerLaunchCount() != 20) return;
    // The callback may run later, so it keeps a handle and tests it again before sending.
    Engine::Ref<MmpManager> mmp = mmpManager;
    mmpManager->AddOnMmpsInit([mmp] {
        if (mmp) mmp->SendEvent("20_game_launch");
    });
}

void VLManager::OnGameStarted(int level) {
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    // During this call the level already counts as running, while currentLevel() still gives the
    // previous one.
    analyticsManager->OnGameStarted(level);
    dataManager->IncrementPlayerGameCount();
    _currentLevel = level;
}

void VLManager::OnGameFinished(bool levelComplete) {
    _OnGameFinished(levelComplete, {});
}

void VLManager::OnGameFinished(bool levelComplete, float score) {
    _OnGameFinished(levelComplete, [score] {
        // A float widened directly to double would print 0.1f as 0.10000000149011612, so it goes
        // through VlJson::Shortest first.
        return nlohmann::ordered_json{{"score", VlJson::Shortest(score)}}.dump();
    });
}

std::string VLManager::ScoreJson(long long score) {
    return nlohmann::ordered_json{{"score", score}}.dump();
}

// Kept apart from the signed form so that values above the largest long long keep their value.
std::string VLManager::ScoreJson(unsigned long long score) {
    return nlohmann::ordered_json{{"score", score}}.dump();
}

std::string VLManager::ScoreJson(double score) {
    return nlohmann::ordered_json{{"score", score}}.dump();
}

void VLManager::_OnGameFinished(bool levelComplete, const std::function<std::string()>& dataJson) {
    if (!_hasGameStarted) return;
    std::string dataText = "{}";
    if (dataJson) {
        try {
            dataText = dataJson();
        } catch (const std::exception&) {
            // A failure costs only the data: the level's end is still reported, with "{}".
            Engine::Log::Error("Could not generate Json from the data given at the end of level " +
                               std::to_string(_currentLevel));
            dataText = "{}";
        }
    }
    _hasGameStarted = false;
    analyticsManager->OnGameFinished(levelComplete, dataText);
    dataManager->IncrementLevelPlayed(_currentLevel, levelComplete);
}

} // namespace Velmora::GameUtils
