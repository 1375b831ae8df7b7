/*
 * Reads and writes the player's persisted values through ADataManager, going to the store on each
 * call. Counters pass through ReadCount and CountOne, which repair negative values before use. The
 * advertisement counters and won levels then go to CheckMmpEvent, which reports a milestone to the
 * attribution manager and to analytics and stores a mark so that it is not reported again. The
 * root's VLMANAGER handle must be set before Awake runs here, or the root's dataManager stays
 * unfilled.
 */
#include "GameUtils/Scripts/VLDataManager.h"

#include "Engine/Log.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"
#include "GameUtils/Scripts/IAnalyticsService.h"
#include "GameUtils/Scripts/Mmp/MmpManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace Velmora::GameUtils {

void VLDataManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->dataManager = this;
    // Written only while the key is absent, so later launches keep the first start's time and
    // GetDiffTimestamp measures from it.
    if (!ADataManager::HasKey(TIMESTAMP)) ADataManager::SetInt(TIMESTAMP, GetTimestamp());
}

namespace {
// A counter read back from the store; a negative one (a damaged or edited store) is repaired to 0.
int ReadCount(std::string_view key) {
    const int count = ADataManager::GetInt(key, 0);
    if (count >= 0) return count;
    Engine::Log::Error("[GameUtils] the stored count " + std::string(key) + " is " + std::to_string(count) +
                       ": repaired to 0");
    // Writing the 0 back means the next read finds a valid count and does not log the error again.
    ADataManager::SetInt(key, 0);
    return 0;
}
// Adds one to a counter, never past the largest int.
int CountOne(std::string_view key) {
    // Called for its repair alone, the result being dropped: a stored -5 becomes 0 first, so the
    // count after this call is 1 and not -4.
    ReadCount(key);
    return ADataManager::AddInt(key, 1, 0);
}
} // namespace

int VLDataManager::GetPlayerLaunchCount() const {
    return ReadCount(PLAYER_LAUNCH_COUNT);
}
// The amount is stored unchecked; a negative one is turned into 0 by the next ReadCount.
void VLDataManager::SetPlayerLaunchCount(int amount) {
    ADataManager::SetInt(PLAYER_LAUNCH_COUNT, amount);
}
void VLDataManager::IncrementPlayerLaunchCount() {
    CountOne(PLAYER_LAUNCH_COUNT);
}
int VLDataManager::GetPlayerGameCount() const {
    return ReadCount(PLAYER_GAME_COUNT);
}
void VLDataManager::SetPlayerGameCount(int amount) {
    ADataManager::SetInt(PLAYER_GAME_COUNT, amount);
}
void VLDataManager::IncrementPlayerGameCount() {
    CountOne(PLAYER_GAME_COUNT);
}

std::string VLDataManager::GetAdvertisingId() const {
    return ADataManager::GetString(ADVERTISING_ID, "");
}
void VLDataManager::SetAdvertisingId(const std::string& id) {
    ADataManager::SetString(ADVERTISING_ID, id);
}

bool VLDataManager::GetVibration() const {
    return ADataManager::GetBool(VIBRATION, DEFAULT_VIBRATION);
}
void VLDataManager::SetVibration(bool enable) {
    ADataManager::SetBool(VIBRATION, enable);
}

bool VLDataManager::GetSoundEffect() const {
    // With the switch on and the volume at 0 the answer is false, though the stored switch keeps
    // its value.
    return ADataManager::GetBool(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) && GetSoundEffectVolume() != 0;
}
void VLDataManager::SetSoundEffect(bool enable) {
    ADataManager::SetBool(SOUNDEFFECT, enable);
    // Each of the four sound setters raises the revision after its value is stored, even when the
    // value is the same as before.
    ++_soundSettingsRevision;
}
void VLDataManager::ToggleSoundEffect() {
    SetSoundEffect(!GetSoundEffect());
}
float VLDataManager::GetSoundEffectVolume() const {
    return ADataManager::GetFloat(SOUNDEFFECT_VOLUME, 1);
}
void VLDataManager::SetSoundEffectVolume(float volume) {
    ADataManager::SetFloat(SOUNDEFFECT_VOLUME, volume);
    ++_soundSettingsRevision;
}

bool VLDataManager::GetSoundMusic() const {
    return ADataManager::GetBool(SOUNDMUSIC, DEFAULT_SOUNDMUSIC);
}
void VLDataManager::SetSoundMusic(bool enable) {
    ADataManager::SetBool(SOUNDMUSIC, enable);
    ++_soundSettingsRevision;
}
void VLDataManager::ToggleSoundMusic() {
    SetSoundMusic(!GetSoundMusic());
}
float VLDataManager::GetSoundMusicVolume() const {
    return ADataManager::GetFloat(SOUNDMUSIC_VOLUME, 1);
}
void VLDataManager::SetSoundMusicVolume(float volume) {
    ADataManager::SetFloat(SOUNDMUSIC_VOLUME, volume);
    ++_soundSettingsRevision;
}

std::string VLDataManager::GetPlayerSample() const {
    return ADataManager::GetString(AB_PLAYER_SAMPLE, "");
}
void VLDataManager::SetPlayerSample(const std::string& sample) {
    ADataManager::SetString(AB_PLAYER_SAMPLE, sample);
}
bool VLDataManager::HasPlayerSample() const {
    return ADataManager::HasKey(AB_PLAYER_SAMPLE);
}
void VLDataManager::DeletePlayerSample() {
    ADataManager::DeleteKey(AB_PLAYER_SAMPLE);
}

std::optional<VLDataManager::Revenue> VLDataManager::GetGannetRevenue() const {
    try {
        // Both text that is not JSON and JSON of the wrong shape, such as a string where a number
        // belongs, throw types derived from the exception caught below.
        return ADataManager::GetObject<Revenue>(GANNET_REVENUE, "{}");
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Error(std::string("[GameUtils] the stored advertising revenue is unreadable: ") +
                           e.what());
        return std::nullopt;
    }
}
void VLDataManager::SetGannetRevenue(const Revenue& revenue) {
    ADataManager::SetObject(GANNET_REVENUE, revenue);
}

std::string VLDataManager::GetLanguage() const {
    return ADataManager::GetString(LANGUAGE, "EN");
}
void VLDataManager::SetLanguage(const std::string& lang) {
    ADataManager::SetString(LANGUAGE, lang);
}
// Tells a stored language from the "EN" that GetLanguage falls back to.
bool VLDataManager::HasLanguage() const {
    return ADataManager::HasKey(LANGUAGE);
}

int VLDataManager::GetInterstitialsNb() const {
    return ReadCount(INTERSTITIALS_NB);
}
void VLDataManager::IncrementInterstitialsNb() {
    // The new count is compared as it stands: the tenth interstitial gives 10, a milestone, and
    // the event "10_interstitials_watched"; the eleventh gives none.
    const int count = CountOne(INTERSTITIALS_NB);
    CheckMmpEvent(count, _interstitialsWatchedMilestones, "_interstitials_watched");
}

int VLDataManager::GetRewardedsNb() const {
    return ReadCount(REWARDEDS_NB);
}
void VLDataManager::IncrementRewardedsNb() {
    const int count = CountOne(REWARDEDS_NB);
    CheckMmpEvent(count, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

void VLDataManager::IncrementLevelPlayed(int level, bool win) {
    // Here the level number itself is the value, not a count of wins: winning level 5 gives
    // "5_level_reached", and winning it again finds the event marked as sent. A lost level skips
    // this.
    if (win) CheckMmpEvent(level, _levelsReachedMilestones, "_level_reached");
    IAnalyticsService::Current().LogEvent("vl_level_finished");
}

// The integer division drops the milliseconds: 1700000000999 ms gives 1700000000.
int32_t VLDataManager::GetTimestamp() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<int32_t>(ms / 1000);
}

// The system clock can be set back, so the result may be negative.
int32_t VLDataManager::GetDiffTimestamp() const {
    // In 64 bits, so a damaged stored time cannot overflow; the difference saturates at the int's limits.
    const int64_t difference = int64_t{GetTimestamp()} - ADataManager::GetInt(TIMESTAMP, 0);
    // A stored -2147483648 read at 1700000000 gives 3847483648, which is cut to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(difference, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The mark's key is the prefix and the event name together, as in
// "MMP_EVENT_10_interstitials_watched".
bool VLDataManager::IsMmpEventSent(const std::string& name) const {
    return ADataManager::GetBool(std::string(MMP_EVENT) + name, false);
}
void VLDataManager::SetMmpEventSent(const std::string& name, bool value) {
    ADataManager::SetBool(std::string(MMP_EVENT) + name, value);
}

// Only an exact match counts: a value that goes from 9 to 11 never triggers milestone 10. Callers
// must therefore pass each step.
void VLDataManager::CheckMmpEvent(int value, std::span<const int> milestones, const std::string& endString) {
    const std::string eventName = std::to_string(value) + endString;
    for (int milestone : milestones) {
        if (milestone != value || IsMmpEventSent(eventName)) continue;
        // The root or its attribution manager may be absent, so both are tested before the call.
        if (auto* root = VLMANAGER.Get(); root && root->mmpManager) root->mmpManager->SendEvent(eventName);
        // The mark is stored under the name without "vl_", the same name IsMmpEventSent looks up;
        // the two must stay alike or the event would repeat.
        SetMmpEventSent(eventName);
        IAnalyticsService::Current().LogEvent("vl_" + eventName);
        return;
    }
}

bool VLDataManager::GetDebugWindowOpened() const {
    return ADataManager::GetBool(DEBUG_OPENED, false);
}
void VLDataManager::SetDebugWindowOpened(bool value) {
    ADataManager::SetBool(DEBUG_OPENED, value);
}

} // namespace Velmora::GameUtils
