#pragma once
#include "Engine/Object.h"
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/VLConfig.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Velmora::GameUtils {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class SocialManager;
class I18nManager;
class MmpManager;
class PushNotificationManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class VLDataManager;

// The tool kit's root: lives for the whole run, holds the configuration and one handle per
// manager. Each manager fills its own handle in its creation step; the root sets none.
class VLManager : public BaseManager {
    ENGINE_COMPONENT(VLManager)
public:
    std::shared_ptr<VLConfig> vlConfig;
    Engine::Ref<ABTestingManager> abTestingManager;
    Engine::Ref<AdsManager> adsManager;
    Engine::Ref<AnalyticsManager> analyticsManager;
    Engine::Ref<SocialManager> socialManager;
    Engine::Ref<I18nManager> i18nManager;
    Engine::Ref<MmpManager> mmpManager;
    Engine::Ref<PushNotificationManager> pushNotificationManager;
    Engine::Ref<RequestManager> requestManager;
    Engine::Ref<SettingManager> settingManager;
    Engine::Ref<SoundManager> soundManager;
    Engine::Ref<VibrationManager> vibrationManager;
    Engine::Ref<VLDataManager> dataManager;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    // True in development builds (the VELMORA_TEST_BUILD compile definition).
    static bool IsTestBuild();
    // Tests only: answer IsTestBuild() with value instead of the build's kind; nullopt undoes it.
    static void OverrideTestBuild(std::optional<bool> value);

    int GetPlayerLaunchCount() const;
    bool IsFirstTimeAppLaunched() const;
    bool HasGameStarted() const { return _hasGameStarted; }
    int currentLevel() const { return _currentLevel; }

    // Level reports from the game; a start while a level runs and an end without one are dropped.
    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete);
    // Reports {"score": score}.
    void OnGameFinished(bool levelComplete, float score);
    // A number of any other type is a score too: {"score": score}.
    template <class T>
    requires std::is_arithmetic_v<T> &&
        (!std::is_same_v<T, bool>)&&(!std::is_same_v<T, float>)void OnGameFinished(bool levelComplete,
                                                                                   T score) {
        // JSON keeps its numbers in these three types.
        if constexpr (std::is_floating_point_v<T>)
            _OnGameFinished(levelComplete, [score] { return ScoreJson(static_cast<double>(score)); });
        else if constexpr (std::is_signed_v<T>)
            _OnGameFinished(levelComplete, [score] { return ScoreJson(static_cast<long long>(score)); });
        else
            _OnGameFinished(levelComplete,
                            [score] { return ScoreJson(static_cast<unsigned long long>(score)); });
    }
    // Reports data as JSON (anything else nlohmann can serialise). Defined in
    // GameUtils/Scripts/LevelDataJson.h, which its callers include: the JSON library stays out of
    // every file that only needs the root.
    template <class T>
    requires(!std::is_arithmetic_v<T> || std::is_same_v<T, bool>) void OnGameFinished(bool levelComplete,
                                                                                      const T& data);
    // dataJson gives the level's data as JSON text and may throw; an empty one means no data.
    void _OnGameFinished(bool levelComplete, const std::function<std::string()>& dataJson);

    void CheckMmpLaunchCountEvent();

private:
    static std::string ScoreJson(long long score);
    static std::string ScoreJson(unsigned long long score);
    static std::string ScoreJson(double score);

    bool _hasGameStarted = false;
    int _currentLevel = 0;
};

} // namespace Velmora::GameUtils
