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
    if (key == _openKey) _openKey.clear();
    if (!_store.Add(key, path, body)) return false;
    _failures = 0;
    _nextTry = 0;
    return true;
}

bool SessionOutbox::Checkpoint(const std::string& key, const std::string& path, const std::string& body) {
    _openKey = key;
    return _store.Add(key, path, body);
}

void SessionOutbox::SendPending(RequestManager& requests, double now) {
    _now = now;
    // The server's Retry-After holds every record, a new one too; Update sends once it is over.
    if (_sending || now < _notBefore) return;
    _notBefore = 0;
    std::optional<Engine::OutboxRecord> record = _store.Oldest(_openKey);
    if (!record) return;
    _sending = true;
    std::weak_ptr<SessionOutbox*> self = _self;
    RequestManager* manager = &requests;
    const int64_t id = record->id;
    const std::string key = record->key;
    requests.Post(requests.GetUrlEmpty(record->path), record->body,
                  [self, manager, id, key](const Engine::HttpRequest& request) {
                      if (auto outbox = self.lock()) (*outbox)->Answered(*manager, id, key, request);
                  });
}

void SessionOutbox::Update(RequestManager& requests, double now) {
    _now = now;
    if (!_sending && Waiting() && now >= NextTry()) SendPending(requests, now);
    // A wake-up request lasts until its time or an earlier one comes, so it is asked every frame.
    if (!_sending && Waiting()) AskToWake();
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
        Failed(response.FailureReason(), _now, static_cast<double>(response.RetryAfter()));
        break;
    }
}

void SessionOutbox::Delivered(RequestManager& requests, int64_t id, double now) {
    if (!_store.Remove(id)) {
        // Sending the next one at once would go round the same refusal; the next run sends this
        // record again and the server ignores the repeated key.
        WaitBeforeNextTry(now);
        Engine::Log::Warning("[GameUtils - Analytics] a delivered session could not be removed from the "
                             "outbox; next try in " +
                             std::to_string(static_cast<int>(RetryDelay(_failures))) + " s");
        return;
    }
    _failures = 0;
    SendPending(requests, now);
}

void SessionOutbox::Refused(RequestManager& requests, int64_t id, const std::string& key,
                            const Engine::HttpRequest& response) {
    // The server is up and answered: this record will never be taken, the next one may.
    _failures = 0;
    // The start of the server's answer says why, for the maker.
    const std::string reason =
        response.Error() + (response.Body().empty() ? "" : ": " + response.Body().substr(0, MaxReasonBytes));
    const bool keptAside = _store.Reject(id, response.Status(), reason);
    // Even a removal the file refuses leaves the record out of this run's sending.
    if (!keptAside) _store.Remove(id);
    Engine::Log::Warning(
        "[GameUtils - Analytics] the server refused session " + key + " (" + response.Error() +
        (keptAside ? "): dropped, kept aside in " + std::string(RejectedTable) : "): dropped"));
    SendPending(requests, _now);
}

void SessionOutbox::Failed(const std::string& reason, double now, double serverWait) {
    _notBefore = serverWait > 0 ? now + std::min(serverWait, LongestServerWait) : 0;
    WaitBeforeNextTry(now);
    Engine::Log::Warning("[GameUtils - Analytics] a session upload failed (" + reason + "; " +
                         std::to_string(_failures) + " in a row); " + std::to_string(_store.Count()) +
                         " kept, next try in " + std::to_string(static_cast<int>(NextTry() - now)) + " s");
}

void SessionOutbox::WaitBeforeNextTry(double now) {
    ++_failures;
    _nextTry = now + RetryDelay(_failures);
    // From the frame of the failure on: the window may go to sleep right after it.
    AskToWake();
}

void SessionOutbox::AskToWake() const {
    if (Engine::World* world = Engine::World::Current()) world->WakeAtRealTime(NextTry());
}

} // namespace Velmora::GameUtils
