#pragma once
#include "Engine/Store/Outbox.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace Velmora::GameUtils {

class RequestManager;

// Delivers session records so that none is lost: each is committed to the durable outbox
// before its upload starts and removed only once the server answered with a success status.
// One upload at a time, oldest first; after a failure the next try waits RetryDelay(failures),
// and a new record or a new start tries at once. A delivered record that cannot be removed is
// delivered for this run and the next try waits the same way. Records are posted to the request
// manager's address for their path at the time of sending. The open session's checkpoint is kept
// but not sent: a run that dies sends it the next time, else its final record replaces it.
class SessionOutbox {
public:
    static constexpr const char* FileName = "analytics-outbox.db";

    SessionOutbox();
    ~SessionOutbox();
    SessionOutbox(const SessionOutbox&) = delete;
    SessionOutbox& operator=(const SessionOutbox&) = delete;

    void Open(const std::filesystem::path& file, Engine::OutboxLimits limits = {});

    // Stores the record (committed when this returns true); a new record also ends the wait
    // after failures, so the next SendPending tries at once.
    bool Add(const std::string& key, const std::string& path, const std::string& body);
    // Stores the open session's record as it stands, replacing its last checkpoint; not sent
    // while its session is open (until Add of the same key).
    bool Checkpoint(const std::string& key, const std::string& path, const std::string& body);
    // Sends the oldest pending record unless one is on its way. now: real time, seconds.
    void SendPending(RequestManager& requests, double now);
    // Each frame: sends again once the delay after a failure ran out.
    void Update(RequestManager& requests, double now);

    // 2 s after the first failure, doubling up to 5 minutes.
    static double RetryDelay(int failures);

    const Engine::Outbox& Store() const { return _store; }
    bool Sending() const { return _sending; }
    int Failures() const { return _failures; }

private:
    void Delivered(RequestManager& requests, int64_t id, double now);
    void Failed(const std::string& reason, double now);
    // Counts a failure and waits RetryDelay before the next try (a sleeping window wakes then).
    void WaitBeforeNextTry(double now);
    // A window that sleeps while nothing moves wakes for the next try.
    void AskToWake() const;

    Engine::Outbox _store;
    bool _sending = false;
    int _failures = 0;
    double _nextTry = 0;
    double _now = 0;      // real time of the last call, for callbacks that arrive later
    std::string _openKey; // the checkpointed session still open
    // Callbacks hold a weak copy, so an answer arriving after this outbox is gone does nothing.
    std::shared_ptr<SessionOutbox*> _self;
};

} // namespace Velmora::GameUtils
