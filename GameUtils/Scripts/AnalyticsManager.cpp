/*
 * Records play sessions and hands them to an outbox that sends them through the request manager.
 * Start fills the device and game data, opens a session and sends what earlier runs left behind;
 * Update sorts frame times into loading, with advertisement and without. Levels and events write
 * into the open session, which a pause or quit completes, turns into JSON and closes, and a resume
 * opens a new one. _gameD is an index into the open session's games, so the two must be reset
 * together.
 */
#include "GameUtils/Scripts/AnalyticsManager.h"

#include "Engine/Device/ApplicationInfo.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Device/HardwareInfo.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Time.h"
#include "Engine/Uuid.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/RequestManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <cmath>

namespace Velmora::GameUtils {

namespace {
constexpr const char* SessionAction = "session";

std::string SessionPath() {
    return "analytics/" + std::string(SessionAction);
}
} // namespace

void AnalyticsManager::Fields(Engine::FieldIO& io) {
    io("quitUploadWait", quitUploadWait);
}

void AnalyticsManager::Awake() {
    // Registration and opening the outbox happen in Awake, so both are in place before Start sends
    // anything.
    if (auto* root = VLMANAGER.Get()) root->analyticsManager = this;
    _outbox.Open(Engine::DataFolder::Path() / SessionOutbox::FileName);
}

void AnalyticsManager::Start() {
    // The device and game data must be filled before a session can end, since GetAppJson writes
    // them out together with the session.
    FillAppData();
    SessionStart();
    _onStart = true;
    if (RequestManager* requests = VLMANAGER ? VLMANAGER->requestManager.Get() : nullptr)
        _outbox.SendPending(*requests, Engine::Time::unscaledTime());
}

void AnalyticsManager::FillAppData() {
    const Engine::HardwareInfo hardware = Engine::HardwareInfo::Read();
    const VLManager* root = VLMANAGER.Get();
    const RequestManager* requests = root ? root->requestManager.Get() : nullptr;
    _appData.device_key = root && root->vlConfig ? root->vlConfig->deviceKey() : "";
    _appData.device_platform = RequestManager::GetDevicePlatform();
    _appData.device_advertising_id = requests ? requests->GetAdvertisingId() : "";
    _appData.device_model = hardware.model;
    _appData.device_os_version = hardware.osVersion;
    _appData.device_memory_size = hardware.memoryMb;
    _appData.device_processor_count = hardware.processorCount;
    _appData.device_processor_frequency = hardware.processorFrequencyMhz;
    _appData.device_processor_type = hardware.processorType;
    _appData.game_key = requests ? requests->GetGameKey() : "";
    _appData.game_version = Engine::ApplicationInfo::Version();
    _appData.game_ab_testing = requests ? requests->GetGameAbTesting() : "";
    _appData.sdk_version = VLConfig::VERSION;
}

bool AnalyticsManager::AdOnScreen() const {
    const VLManager* root = VLMANAGER.Get();
    return root && root->adsManager && root->adsManager->IsInterstitialOrRewardedVisible();
}

void AnalyticsManager::Update() {
    const float frame = Engine::Time::unscaledDeltaTime();
    // The first TIME_LOAD_NB frames count as loading time and stay out of the frame rates, which
    // their long frames would pull down.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += frame;
        ++_timeNb;
    } else if (_skipFrame) {
        // The first frame after a resume is dropped because its duration can include the time
        // spent in the background.
        _skipFrame = false;
    } else if (!_paused) {
        if (AdOnScreen()) {
            _fpsAdsTime += frame;
            ++_fpsAdsNb;
        } else {
            _fpsNoAdsTime += frame;
            ++_fpsNoAdsNb;
        }
    }
    if (RequestManager* requests = VLMANAGER ? VLMANAGER->requestManager.Get() : nullptr)
        _outbox.Update(*requests, Engine::Time::unscaledTime());
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // Before Start there is no session to end, and a resume must not open one while the device
    // data is still empty.
    if (!_onStart) return;
    if (paused) {
        _paused = true;
        SessionEnd();
    } else if (_paused) {
        _paused = false;
        _skipFrame = true;
        SessionStart();
    }
}

void AnalyticsManager::OnApplicationQuit() {
    BaseManager::OnApplicationQuit();
    SessionEnd();
    // Gives the upload that SessionEnd has just started a limited time to finish. quitUploadWait
    // is in seconds, so 1.5 waits for at most 1500 ms.
    if (RequestManager* requests = VLMANAGER ? VLMANAGER->requestManager.Get() : nullptr)
        requests->WaitForRequests(std::chrono::milliseconds(static_cast<long long>(quitUploadWait * 1000)));
    if (const std::size_t left = _outbox.Store().Count())
        Engine::Log::Info("[GameUtils - Analytics] " + std::to_string(left) +
                          " session(s) kept for the next run");
}

// Opens a session if there is none, so an event or a level start that arrives between sessions is
// still recorded. The attribution is copied on every call because it can be set after the session
// was opened.
SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        SessionData& session = _appData.session.emplace();
        // Holds the start time, not a duration; GetPlaytime subtracts it when the session is
        // completed.
        _sessionPlaytime = Engine::Time::time();
        session.key = Engine::NewUuid();
        session.bundleID = Engine::ApplicationInfo::Identifier();
        session.mmp = GetMMP();
        session.mediation = MEDIATION_NAME;
        session.installerName = Engine::ApplicationInfo::InstallerName();
        session.subplatform = SUBPLATFORM;
    }
    _appData.session->attribution = _attribution;
    return *_appData.session;
}

void AnalyticsManager::SessionStart() {
    if (_appData.session) return;
    GetSession();
    DebugSession();
}

// Fills in the values known only at the end. It dereferences the session unchecked, so callers
// must make sure that one is open.
void AnalyticsManager::CompleteSession() {
    SessionData& session = *_appData.session;
    const VLManager* root = VLMANAGER.Get();
    RequestManager* requests = root ? root->requestManager.Get() : nullptr;
    // Read again here because the identifier may not have been available yet when Start filled the
    // data.
    _appData.device_advertising_id = requests ? requests->GetAdvertisingId() : "";
    session.is_first = root && root->IsFirstTimeAppLaunched();
    session.is_consent_flow_shown = false;
    session.consent_flow_status = 0;
    session.playtime = GetPlaytime(_sessionPlaytime);
    session.time_load = Round(_timeLoad);
    session.time_ads = Round(_fpsAdsTime);
    session.time_no_ads = Round(_fpsNoAdsTime);
    session.fps = GetFps();
    session.fps_ads = GetFpsAds();
    session.fps_no_ads = GetFpsNoAds();
    session.app_tracking_status = "";
    session.push_notif_status = "";
    session.attribution = _attribution;
    // A playtime of 0 marks a level that is still running, so a session that ends in mid-level
    // records the time played so far.
    if (!session.games.empty() && session.games.back().playtime == 0)
        session.games.back().playtime = GetPlaytime(_gamePlaytime);
}

void AnalyticsManager::Checkpoint() {
    if (!_appData.session) return;
    // The running level's playtime is measured anew at the end, so the live record keeps it 0.
    const bool running = _gameD && _appData.session->games[*_gameD].playtime == 0;
    CompleteSession();
    if (running) _appData.session->games[*_gameD].playtime = 0;
    if (!_outbox.Checkpoint(_appData.session->key, SessionPath(), GetAppJson()))
        Engine::Log::Warning("[GameUtils - Analytics] the open session could not be checkpointed");
}

// Completes the session and puts it in the outbox before any sending, so a failed upload can be
// tried again. The direct post is used only when the outbox could not keep the record.
void AnalyticsManager::SessionEnd() {
    if (!_appData.session) return;
    CompleteSession();
    SessionData& session = *_appData.session;
    const VLManager* root = VLMANAGER.Get();
    RequestManager* requests = root ? root->requestManager.Get() : nullptr;

    const std::string key = session.key;
    const std::string body = GetAppJson();
    const bool kept = _outbox.Add(key, SessionPath(), body);
    if (!requests) {
        Engine::Log::Error("[GameUtils - Analytics] no request manager: session " + key + " is not sent now");
    } else if (kept) {
        _outbox.SendPending(*requests, Engine::Time::unscaledTime());
    } else {
        Engine::Log::Error("[GameUtils - Analytics] session " + key +
                           " could not be kept: it is sent once and lost if that fails");
        requests->SendPost(GetUrlEmpty(SessionAction), body);
    }
    // Must come before the reset: DebugSession reads through GetSession, which would open a new
    // session if this one were already gone.
    DebugSession();
    _appData.session.reset();
    _gameD.reset();
}

std::string AnalyticsManager::GetAppJson() const {
    return nlohmann::ordered_json(_appData).dump();
}

std::string AnalyticsManager::GetSessionJson() {
    return nlohmann::ordered_json(GetSession()).dump();
}

std::string AnalyticsManager::GetMMP() {
    const VLManager* root = VLMANAGER.Get();
    return root && root->vlConfig && root->vlConfig->MmpAttribution ? MMP_NAME : "";
}

int AnalyticsManager::GetPlaytime(float t) {
    // Converts seconds to whole milliseconds: a start at 10.0 and a current time of 12.5 give
    // 2500.
    return static_cast<int>((Engine::Time::time() - t) * 1000);
}

int AnalyticsManager::Round(double value) {
    // In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5
    // becomes 4.
    return static_cast<int>(std::nearbyint(value));
}

int AnalyticsManager::FrameRate(int frames, float seconds) {
    // Without frames or time there is no rate, and 0 is reported instead of dividing by zero.
    // Otherwise 120 frames in 2 seconds give 60.
    if (frames == 0 || seconds == 0) return 0;
    const float quotient = static_cast<float>(frames) / seconds;
    return Round(static_cast<double>(quotient));
}

int AnalyticsManager::GetFps() const {
    return FrameRate(_fpsAdsNb + _fpsNoAdsNb, _fpsAdsTime + _fpsNoAdsTime);
}

int AnalyticsManager::GetFpsNoAds() const {
    return FrameRate(_fpsNoAdsNb, _fpsNoAdsTime);
}

int AnalyticsManager::GetFpsAds() const {
    return FrameRate(_fpsAdsNb, _fpsAdsTime);
}

std::string AnalyticsManager::GetUrlEmpty(const std::string& action) {
    return RequestManager::GetUrlEmptyStatic("analytics/" + action);
}

void AnalyticsManager::DebugSession() {
    if (SHOW_DEBUG) Engine::Log::Info("DebugSession " + GetSessionJson());
}

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& session = GetSession();
    // A level started while another is still open closes the time of the earlier one but gives it
    // no result.
    if (_gameD) session.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
    GameData game;
    game.level = level;
    _gamePlaytime = Engine::Time::time();
    session.games.push_back(game);
    // An index is kept and not a pointer, because a later push_back may move the games in memory.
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
    // nb_start counts levels started but not finished: after three starts, one win and one loss it
    // is 1, with nb_win and nb_lose at 1 each.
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
    // A run that is killed or crashes still sends the session up to this level's end.
    Checkpoint();
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    nlohmann::ordered_json& events = GetSession().events;
    // Repeated events add up under one key: amounts of 2 and 3 leave 5. A key not seen before
    // starts from 0.
    events[key] = events.value(key, 0) + amount;
    DebugSession();
}

void AnalyticsManager::AddCustomEvent(int key, int amount) {
    // Only numbers from 0 to 63 become events, such as custom_event_7 for 7; any other is logged
    // and dropped without touching the session.
    if (key < 0 || key > 63) {
        Engine::Log::Error(
            "[Analytics Manager] The custom event ID  you are trying to send is out of bounds. "
            "Please have it between 0 and 63 included");
        return;
    }
    AddEvent("custom_event_" + std::to_string(key), amount);
}

} // namespace Velmora::GameUtils
