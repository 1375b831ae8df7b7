#include "GameUtils/Scripts/AnalyticsManager.h"

#include "Engine/Log.h"
#include "Engine/Time.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

void AnalyticsManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->analyticsManager = this;
}

SessionData& AnalyticsManager::GetSession() {
    if (!_session) _session.emplace();
    return *_session;
}

std::string AnalyticsManager::GetSessionJson() {
    return nlohmann::ordered_json(GetSession()).dump();
}

int AnalyticsManager::GetPlaytime(float t) {
    return static_cast<int>((Engine::Time::time() - t) * 1000);
}

void AnalyticsManager::DebugSession() {
    if (SHOW_DEBUG) Engine::Log::Info("DebugSession " + GetSessionJson());
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    GetSession().events[key] += amount;
    DebugSession();
}

void AnalyticsManager::AddInterstitialAdData(const AdData& adData) {
    GetSession().ads_interstitial.push_back(adData);
}
void AnalyticsManager::AddRewardedAdData(const AdData& adData) {
    GetSession().ads_rewarded.push_back(adData);
}
void AnalyticsManager::AddBannerAdData(const AdData& adData) {
    GetSession().ads_banner.push_back(adData);
}

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& session = GetSession();
    if (_gameD) session.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
    GameData game;
    game.level = level;
    _gamePlaytime = Engine::Time::time();
    session.games.push_back(game);
    _gameD = session.games.size() - 1;
    ++session.nb_start;
    DebugSession();
}

void AnalyticsManager::OnGameFinished(bool win, const std::string& data) {
    if (!_gameD) return;
    SessionData& session = GetSession();
    GameData& game = session.games[*_gameD];
    game.data = data;
    game.playtime = GetPlaytime(_gamePlaytime);
    --session.nb_start;
    if (win) {
        game.status = "WIN";
        ++session.nb_win;
    } else {
        game.status = "LOSE";
        ++session.nb_lose;
    }
    _gameD.reset();
    DebugSession();
}

} // namespace Velmora::GameUtils
