#pragma once
#include "Engine/Net/HttpClient.h"
#include "GameUtils/Scripts/BaseManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// Requests to the maker's server over HTTP(S), driven from the frame loop: each frame moves
// every transfer on without waiting and completes at most one finished request (its callback
// gets the answer's body, or null on a connection error or an HTTP error status).
class RequestManager : public BaseManager {
    ENGINE_COMPONENT(RequestManager)
public:
    static constexpr int VERSION = 6; // of the server's API
    enum class e_Platforms { None = 0, Ios = 1, Android = 2 };
    using OnComplete = std::function<void(const std::optional<std::string>& body)>;
    // Gets the finished request itself: its result, status, body and the reason of a failure.
    using OnFinished = std::function<void(const Engine::HttpRequest& request)>;

    // Bounds of every request (seconds) and the certificate authorities trusted (empty: the
    // system's). Verification itself is never switched off.
    float connectTimeout = 3;
    float timeout = 15;
    std::string caFile;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    // The base address for this run instead of the configured ones (--analytics-url); empty
    // gives the configuration back.
    static void SetBaseUrlOverride(std::string base);
    // The configured base (URL_DEV when DEV_MODE and not prod, else URL_PROD), or the override,
    // followed by VERSION, "/" and path.
    static std::string GetUrlEmptyStatic(const std::string& path, bool prod = false);
    std::string GetUrlEmpty(const std::string& path) const { return GetUrlEmptyStatic(path, false); }

    // POSTs data (JSON text) to uri; action, when given, is called once with the answer.
    void SendPost(const std::string& uri, const std::string& data, OnComplete action = nullptr);
    // The same POST; finished is called once with the finished request.
    void Post(const std::string& uri, const std::string& data, OnFinished finished);
    // Waits up to wait, without frames, completing requests as they finish (their callbacks may
    // send more); for the end of the run. What is not done by then is abandoned.
    void WaitForRequests(std::chrono::milliseconds wait);
    std::size_t PendingCount() const { return _client.InFlight(); }

    static e_Platforms GetPlatform() { return e_Platforms::Android; }
    static int GetDevicePlatform() { return static_cast<int>(GetPlatform()); }
    std::string GetAdvertisingId() const;
    std::string GetDeviceAdvertisingId() const { return GetAdvertisingId(); }
    std::string GetDeviceKey() const;
    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;

    // "[GameUtils - Request]" + message, when the configuration's log categories have GURequests.
    static void DebugLog(const std::string& message);

private:
    struct Pending {
        std::shared_ptr<Engine::HttpRequest> request;
        OnFinished finished;
    };
    // Completes the oldest finished request, if any; true when one was.
    bool CompleteOneDone();

    Engine::HttpClient _client;
    std::vector<Pending> _requests; // in the order sent
};

} // namespace Velmora::GameUtils
