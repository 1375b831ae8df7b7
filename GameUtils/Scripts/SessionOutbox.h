#pragma once
#include "Engine/Net/HttpClient.h"
#include "Engine/Store/Outbox.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace Velmora::GameUtils {

class RequestManager;

// Delivers session records so that none is lost: each is committed to the durable outbox
// before its upload starts and removed only once the server accepted it (2xx). One upload at a
// time, oldest first. An outage (no answer, a timeout, 408, 429 or 5xx) keeps the record: the
// next try waits RetryDelay(failures), or longer when the server's Retry-After asks it, and a new
// record or a new start tries at once (never before that Retry-After). A refusal (any other 4xx)
// is for good: that record is set aside in RejectedTable, with one log line, and the next one
// goes at once, so no record holds back the ones behind it. A delivered record that cannot be
// removed is delivered for this run and the next try waits the same way. Records are posted to
// the request manager's address for their path at the time of sending. The open session's
// checkpoint is kept but not sent: a run that dies sends it the next time, else its final record
// replaces it.
class SessionOutbox {
public:
    static constexpr const char* FileName = "analytics-outbox.db";
    static constexpr const char* RejectedTable = "analytics-rejected";
    enum class Outcome { Accepted, Retry, Refused };
    static Outcome Classify(const Engine::HttpRequest& response);
    // The longest wait a server's Retry-After can ask for (seconds).
    static constexpr double LongestServerWait = 3600;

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
    void Answered(RequestManager& requests, int64_t id, const std::string& key,
                  const Engine::HttpRequest& response);
    void Delivered(RequestManager& requests, int64_t id, double now);
    void Refused(RequestManager& requests, int64_t id, const std::string& key,
                 const Engine::HttpRequest& response);
    // serverWait: the seconds the server's Retry-After asked for, 0 for none.
    void Failed(const std::string& reason, double now, double serverWait);
    // A try is due later: after failures, or after the server's Retry-After.
    bool Waiting() const { return _failures > 0 || _notBefore > 0; }
    double NextTry() const { return std::max(_nextTry, _notBefore); }
    // Counts a failure and waits RetryDelay before the next try (a sleeping window wakes then).
    void WaitBeforeNextTry(double now);
    // A window that sleeps while nothing moves wakes for the next try.
    void AskToWake() const;

    Engine::Outbox _store{RejectedTable};
    bool _sending = false;
    int _failures = 0;
    double _nextTry = 0;
    // No upload starts before this (the server's Retry-After), not even a new record's; 0: none.
    double _notBefore = 0;
    double _now = 0;      // real time of the last call, for callbacks that arrive later
    std::string _openKey; // the checkpointed session still open
    // Callbacks hold a weak copy, so an answer arriving after this outbox is gone does nothing.
    std::shared_ptr<SessionOutbox*> _self;
};

} // namespace Velmora::GameUtils
