/*
 * Uploads stored session records one by one and retries with growing pauses. Add and Checkpoint
 * write to the store, SendPending posts the oldest record that may be sent, and the answer comes
 * back later through Delivered, which goes straight on to the next record, or Failed, which starts
 * a wait that Update ends. _sending admits one upload at a time, while _failures both sets the
 * length of the wait and tells Update that one is running.
 */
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
} // namespace

SessionOutbox::SessionOutbox() : _self(std::make_shared<SessionOutbox*>(this)) {}

SessionOutbox::~SessionOutbox() = default;

void SessionOutbox::Open(const std::filesystem::path& file, Engine::OutboxLimits limits) {
    _store.Open(file, limits);
    if (const std::size_t pending = _store.Count())
        Engine::Log::Info("[GameUtils - Analytics] " + std::to_string(pending) +
                          " session(s) waiting to be sent");
}

// Doubles from 2 s: failure 2 waits 4 s, failure 8 waits 256 s, and failure 9 would give 512 s but
// is held at 300. Capping the exponent at 30 keeps the power finite for any count.
double SessionOutbox::RetryDelay(int failures) {
    if (failures <= 0) return 0;
    return std::min(LongestRetryDelay, FirstRetryDelay * std::pow(2.0, std::min(failures - 1, 30)));
}

bool SessionOutbox::Add(const std::string& key, const std::string& path, const std::string& body) {
    // Closing the key lets the session's record be sent, even when the write below fails and an
    // earlier checkpoint is what remains.
    if (key == _openKey) _openKey.clear();
    if (!_store.Add(key, path, body)) return false;
    _failures = 0;
    return true;
}

bool SessionOutbox::Checkpoint(const std::string& key, const std::string& path, const std::string& body) {
    _openKey = key;
    return _store.Add(key, path, body);
}

void SessionOutbox::SendPending(RequestManager& requests, double now) {
    // Refreshed even while an upload is running, because the callback below measures its retry
    // delay from _now, not from the time of sending.
    _now = now;
    if (_sending) return;
    std::optional<Engine::OutboxRecord> record = _store.Oldest(_openKey);
    if (!record) return;
    _sending = true;
    std::weak_ptr<SessionOutbox*> self = _self;
    // A plain pointer is enough here, as the manager itself runs the callback and so still exists
    // at that moment.
    RequestManager* manager = &requests;
    const int64_t id = record->id;
    requests.Post(requests.GetUrlEmpty(record->path), record->body,
                  [self, manager, id](const Engine::HttpRequest& request) {
                      auto outbox = self.lock();
                      if (!outbox) return;
                      if (request.Result() == Engine::HttpResult::Success)
                          (*outbox)->Delivered(*manager, id, (*outbox)->_now);
                      else
                          (*outbox)->Failed(request.FailureReason(), (*outbox)->_now);
                  });
}

void SessionOutbox::Update(RequestManager& requests, double now) {
    _now = now;
    if (!_sending && _failures > 0 && now >= _nextTry) SendPending(requests, now);
    // A wake-up request lasts until its time or an earlier one comes, so it is asked every frame.
    if (!_sending && _failures > 0) AskToWake();
}

void SessionOutbox::Delivered(RequestManager& requests, int64_t id, double now) {
    _sending = false;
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

void SessionOutbox::Failed(const std::string& reason, double now) {
    _sending = false;
    WaitBeforeNextTry(now);
    Engine::Log::Warning("[GameUtils - Analytics] a session upload failed (" + reason + "; " +
                         std::to_string(_failures) + " in a row); " + std::to_string(_store.Count()) +
                         " kept, next try in " + std::to_string(static_cast<int>(RetryDelay(_failures))) +
                         " s");
}

void SessionOutbox::WaitBeforeNextTry(double now) {
    ++_failures;
    // _failures is already raised, so the first failure waits RetryDelay(1): at now = 100 the next
    // try comes at 102.
    _nextTry = now + RetryDelay(_failures);
    // From the frame of the failure on: the window may go to sleep right after it.
    AskToWake();
}

void SessionOutbox::AskToWake() const {
    if (Engine::World* world = Engine::World::Current()) world->WakeAtRealTime(_nextTry);
}

} // namespace Velmora::GameUtils
