#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Velmora::GameUtils {

// The tool kit's persisted player data: each value under a fixed key of the key-value store,
// with a fixed default; nothing is cached here.
class VLDataManager : public BaseManager {
    ENGINE_COMPONENT(VLDataManager)
public:
    static constexpr std::string_view PLAYER_LAUNCH_COUNT = "VL_PLAYER_LAUNCH_COUNT";
    static constexpr std::string_view PLAYER_GAME_COUNT = "VL_PLAYER_GAME_COUNT";
    static constexpr std::string_view ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr std::string_view VIBRATION = "VIBRATION";
    static constexpr std::string_view SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr std::string_view SOUNDEFFECT_VOLUME = "SOUNDEFFECT_VOLUME";
    static constexpr std::string_view SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr std::string_view SOUNDMUSIC_VOLUME = "SOUNDMUSIC_VOLUME";
    static constexpr std::string_view AB_PLAYER_SAMPLE = "VL_PLAYER_SAMPLE";
    static constexpr std::string_view GANNET_REVENUE = "GANNET_REVENUE";
    static constexpr std::string_view LANGUAGE = "LANGUAGE";
    static constexpr std::string_view INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr std::string_view REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr std::string_view TIMESTAMP = "TIMESTAMP";
    static constexpr std::string_view DEBUG_OPENED = "DEBUG_OPENED";
    static constexpr std::string_view MMP_EVENT = "MMP_EVENT_";
    static constexpr bool DEFAULT_VIBRATION = true;
    static constexpr bool DEFAULT_SOUNDEFFECT = true;
    static constexpr bool DEFAULT_SOUNDMUSIC = true;

    using Revenue = std::map<std::string, double>;

    // Stores itself in the root; writes "TIMESTAMP" on the very first start.
    void Awake() override;

    int GetPlayerLaunchCount() const;
    void SetPlayerLaunchCount(int amount);
    void IncrementPlayerLaunchCount();
    int GetPlayerGameCount() const;
    void SetPlayerGameCount(int amount);
    void IncrementPlayerGameCount();

    std::string GetAdvertisingId() const;
    void SetAdvertisingId(const std::string& id);

    bool GetVibration() const;
    void SetVibration(bool enable);

    // The effects switch, and false too when the stored effects volume is 0.
    bool GetSoundEffect() const;
    void SetSoundEffect(bool enable);
    void ToggleSoundEffect();
    float GetSoundEffectVolume() const;
    void SetSoundEffectVolume(float volume);
    // The music switch alone (the music volume plays no part).
    bool GetSoundMusic() const;
    void SetSoundMusic(bool enable);
    void ToggleSoundMusic();
    float GetSoundMusicVolume() const;
    void SetSoundMusicVolume(float volume);
    std::string GetPlayerSample() const;
    void SetPlayerSample(const std::string& sample);
    bool HasPlayerSample() const;
    void DeletePlayerSample();

    // The advertising revenue accumulator; nullopt when none is stored or the stored text is
    // unreadable (logged).
    std::optional<Revenue> GetGannetRevenue() const;
    void SetGannetRevenue(const Revenue& revenue);

    std::string GetLanguage() const;
    void SetLanguage(const std::string& lang);
    bool HasLanguage() const;

    int GetInterstitialsNb() const;
    void IncrementInterstitialsNb();
    int GetRewardedsNb() const;
    void IncrementRewardedsNb();

    // The level milestone on a win, then the analytics event "vl_level_finished".
    void IncrementLevelPlayed(int level, bool win);

    // Whole seconds since 1970-01-01 UTC.
    static int32_t GetTimestamp();
    // Now minus the stored "TIMESTAMP" (0 when missing).
    int32_t GetDiffTimestamp() const;

    bool IsMmpEventSent(const std::string& name) const;
    void SetMmpEventSent(const std::string& name, bool value = true);
    // At the first milestone equal to value whose event is unsent: sends value + endString to
    // the attribution services, marks it sent and logs "vl_" + that name to analytics.
    void CheckMmpEvent(int value, std::span<const int> milestones, const std::string& endString);

    bool GetDebugWindowOpened() const;
    void SetDebugWindowOpened(bool value = true);

private:
    const std::array<int, 3> _interstitialsWatchedMilestones{10, 15, 20};
    const std::array<int, 3> _rewardedsWatchedMilestones{2, 5, 7};
    const std::array<int, 17> _levelsReachedMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                                       50, 100, 150, 200, 250, 300, 400, 500};
};

} // namespace Velmora::GameUtils
