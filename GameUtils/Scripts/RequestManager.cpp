/*
 * Posts JSON to the server and hands each answer to its callback from the frame loop. Post gives
 * the transfer to the HTTP client and, when a callback was passed, queues the pair in _requests;
 * Update, or WaitForRequests at the end of a run, performs the transfers and lets CompleteOneDone
 * take finished entries out of that queue. SendPost is a thin layer over Post that reduces the
 * finished request to a body or null. Configuration and player values are looked up through the
 * root manager at each call, with an empty string standing in when a link of that chain is
 * missing.
 */
#include "GameUtils/Scripts/RequestManager.h"

#include "Engine/Device/ApplicationInfo.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/ABTestingManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <algorithm>

namespace Velmora::GameUtils {
namespace {
// A function-local static is built on first use, so the override can be set before a manager
// exists, and all instances share it.
std::string& BaseUrlOverride() {
    static std::string base;
    return base;
}

// Negative seconds count as zero, and the cast drops any fraction of a millisecond: 2.5 becomes
// 2500 ms, -1 becomes 0.
std::chrono::milliseconds Milliseconds(float seconds) {
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.0f, seconds) * 1000));
}
} // namespace

void RequestManager::Fields(Engine::FieldIO& io) {
    io("connectTimeout", connectTimeout);
    io("timeout", timeout);
    io("caFile", caFile);
}

void RequestManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->requestManager = this;
}

void RequestManager::SetBaseUrlOverride(std::string base) {
    BaseUrlOverride() = std::move(base);
}

std::string RequestManager::GetUrlEmptyStatic(const std::string& path, bool prod) {
    std::string base = BaseUrlOverride();
    if (base.empty()) {
        const VLManager* root = VLMANAGER.Get();
        const VLConfig* config = root ? root->vlConfig.get() : nullptr;
        if (config) base = config->DEV_MODE && !prod ? config->URL_DEV : config->URL_PROD;
    }
    // No separator is put between base and version, so the base has to end with its own slash;
    // path "session" then gives the base followed by "6/session".
    return base + std::to_string(VERSION) + "/" + path;
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
    OnFinished finished;
    // An empty action leaves finished empty as well, so Post keeps no entry for it; a wrapper made
    // regardless would call an empty function and throw.
    if (action)
        finished = [action = std::move(action)](const Engine::HttpRequest& request) {
            const Engine::HttpResult result = request.Result();
            if (result == Engine::HttpResult::ConnectionError || result == Engine::HttpResult::ProtocolError)
                action(std::nullopt);
            else
                action(request.Body());
        };
    Post(uri, data, std::move(finished));
}

void RequestManager::Post(const std::string& uri, const std::string& data, OnFinished finished) {
    Engine::HttpOptions options;
    options.connectTimeout = Milliseconds(connectTimeout);
    options.totalTimeout = Milliseconds(timeout);
    options.caFile = caFile;
    auto request = _client.Post(uri, data, {"Content-Type: application/json"}, options);
    if (finished) _requests.push_back({std::move(request), std::move(finished)});
    DebugLog("[POST] " + uri + " = " + data);
}

bool RequestManager::CompleteOneDone() {
    auto done = std::find_if(_requests.begin(), _requests.end(),
                             [](const Pending& p) { return p.request->IsDone(); });
    if (done == _requests.end()) return false;
    // The entry leaves the queue before its callback runs: the callback may call Post, whose
    // push_back could move the vector's storage and leave done dangling, and a callback that
    // throws cannot be run a second time.
    Pending pending = std::move(*done);
    _requests.erase(done);
    const Engine::HttpRequest& request = *pending.request;
    const Engine::HttpResult result = request.Result();
    if (result == Engine::HttpResult::ConnectionError || result == Engine::HttpResult::ProtocolError)
        DebugLog("[HttpRequest][ERROR] " + request.Url() + " " + request.Error());
    pending.finished(request);
    return true;
}

void RequestManager::Update() {
    _client.Perform();
    // Transfers move only when performed: a window that sleeps while nothing moves keeps
    // stepping until they are done.
    if (_client.InFlight() > 0)
        if (Engine::World* world = GetWorld()) world->WakeAtRealTime(world->RealTime());
    try {
        CompleteOneDone();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameUtils - Request] a request's callback failed: ") + e.what());
    }
}

void RequestManager::WaitForRequests(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    _client.Perform();
    while (true) {
        try {
            while (CompleteOneDone()) {
            }
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[GameUtils - Request] a request's callback failed: ") + e.what());
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Read after the callbacks ran, so a request they sent keeps the loop going; a rest under
        // one millisecond is cut to zero and ends it.
        if (_client.InFlight() == 0 || left.count() <= 0) break;
        _client.Wait(left);
    }
}

std::string RequestManager::GetAdvertisingId() const {
    const VLManager* root = VLMANAGER.Get();
    return root && root->dataManager ? root->dataManager->GetAdvertisingId() : "";
}

std::string RequestManager::GetDeviceKey() const {
    const VLManager* root = VLMANAGER.Get();
    return root && root->vlConfig ? root->vlConfig->deviceKey() : "";
}

std::string RequestManager::GetGameKey() const {
    const VLManager* root = VLMANAGER.Get();
    return root && root->vlConfig ? root->vlConfig->gameVlId : "";
}

std::string RequestManager::GetGameVersion() const {
    return Engine::ApplicationInfo::Version();
}

std::string RequestManager::GetGameAbTesting() const {
    VLManager* root = VLMANAGER.Get();
    return root && root->abTestingManager ? root->abTestingManager->GetPlayerSample() : "";
}

void RequestManager::DebugLog(const std::string& message) {
    const VLManager* root = VLMANAGER.Get();
    if (root && root->vlConfig && (root->vlConfig->activeLogs & GURequests))
        Engine::Log::Info("[GameUtils - Request]" + message);
}

} // namespace Velmora::GameUtils
