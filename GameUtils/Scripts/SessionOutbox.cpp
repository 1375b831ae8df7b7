#include "GameUtils/Scripts/SessionOutbox.h"

#include "Engine/Log.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/RequestManager.h"

#include <algorithm>
#include <cmath>

namespace Velmora::GameUtils {

namespace {
constexpr double FirstRetryDelay = 2;
constexpr double LongestRetryDelay = 300;
constexpr std::size_t MaxReasonBytes = 200;
} // namespace

SessionOutbox::SessionOutbox() : _self(std::make_shared<SessionOutbox*>(this)) {}

SessionOutbox::~SessionOutbox() = default;

void SessionOutbox::Open(const std::filesystem::path& file, Engine::OutboxLimits limits) {
    _store.Open(file, limits);
    if (const std::size_t pending = _store.Count())
        Engine::Log::Info("[GameUtils - Analytics] " + std::to_string(pending) +
                          " session(s) waiting to be sent");
}

double SessionOutbox::RetryDelay(int failures) {
    if (failures <= 0) return 0;
    return std::min(LongestRetryDelay, FirstRetryDelay * std::pow(2.0, std::min(failures - 1, 30)));
}

SessionOutbox::Outcome SessionOutbox::Classify(const Engine::HttpRequest& response) {
    switch (response.Result()) {
    case Engine::HttpResult::Success:
        return Outcome::Accepted;
    case Engine::HttpResult::ProtocolError: {
        const long status = response.Status();
        const bool outage = status == 408 || status == 429 || status >= 500;
        return status >= 400 && status < 500 && !outage ? Outcome::Refused : Outcome::Retry;
    }
    default:
        return Outcome::Retry;
    }
}

bool SessionOutbox::Add(const std::string& key, const std::string& path, const std::string& body) {
    if (!_store.Add(key, path, body)) return false;
    _failures = 0;
    _nextTry = _notBefore;
    return true;
}

void SessionOutbox::SendPending(RequestManager& requests, double now) {
    _now = now;
    if (_sending) return;
    if (now < _nextTry) {
        _deferred = true;
        return;
    }
    _deferred = false;
    std::optional<Engine::OutboxRecord> record = _store.Oldest();
    if (!record) return;
    _sending = true;
    std::weak_ptr<SessionOutbox*> self = _self;
    RequestManager* manager = &requests;
    const int64_t id = record->id;
    const std::string key = record->key;
    requests.SendPostForResponse(requests.GetUrlEmpty(record->path), record->body,
                                 [self, manager, id, key](const Engine::HttpRequest& response) {
                                     if (auto outbox = self.lock())
                                         (*outbox)->Answered(*manager, id, key, response);
                                 });
}

void SessionOutbox::Update(RequestManager& requests, double now) {
    _now = now;
    if (!_sending && _deferred && now >= _nextTry) SendPending(requests, now);
    // A window that sleeps while nothing moves wakes for the next try.
    if (!_sending && _deferred)
        if (Engine::World* world = Engine::World::Current()) world->WakeAtRealTime(_nextTry);
}

void SessionOutbox::Answered(RequestManager& requests, int64_t id, const std::string& key,
                             const Engine::HttpRequest& response) {
    _sending = false;
    switch (Classify(response)) {
    case Outcome::Accepted:
        Delivered(requests, id, _now);
        break;
    case Outcome::Refused:
        Refused(requests, id, key, response);
        break;
    case Outcome::Retry:
        Failed(_now, static_cast<double>(response.RetryAfter()));
        break;
    }
}

void SessionOutbox::Delivered(RequestManager& requests, int64_t id, double now) {
    _failures = 0;
    _nextTry = _notBefore = 0;
    _store.Remove(id);
    SendPending(requests, now);
}

void SessionOutbox::Refused(RequestManager& requests, int64_t id, const std::string& key,
                            const Engine::HttpRequest& response) {
    // The server is up and answered: this record will never be taken, the next one may.
    _failures = 0;
    _nextTry = _notBefore = 0;
    // The start of the server's answer says why, for the maker.
    const std::string reason =
        response.Error() + (response.Body().empty() ? "" : ": " + response.Body().substr(0, MaxReasonBytes));
    const bool keptAside = _store.Reject(id, response.Status(), reason);
    if (!keptAside) _store.Remove(id);
    Engine::Log::Warning(
        "[GameUtils - Analytics] the server refused session " + key + " (" + response.Error() +
        (keptAside ? "): dropped, kept aside in " + std::string(RejectedTable) : "): dropped"));
    SendPending(requests, _now);
}

void SessionOutbox::Failed(double now, double serverWait) {
    ++_failures;
    const double asked = std::min(serverWait, LongestServerWait);
    _notBefore = now + asked;
    _nextTry = now + std::max(RetryDelay(_failures), asked);
    _deferred = true;
    Engine::Log::Warning("[GameUtils - Analytics] a session upload failed (" + std::to_string(_failures) +
                         " in a row); " + std::to_string(_store.Count()) + " kept, next try in " +
                         std::to_string(static_cast<int>(_nextTry - now)) + " s");
}

} // namespace Velmora::GameUtils
