#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Tools {

// One session record as it arrived, read and checked before anything is stored.
struct ReceivedSession {
    std::string key; // may hold any character, NUL included
    std::string contentType;
    std::string body;
    // What the printed line shows, taken from the checked record.
    std::size_t games = 0;
    long long wins = 0;
    long long losses = 0;
    long long playtime = 0; // ms
    long long fps = 0;
    bool duplicate = false; // a record with this key was already stored

    // The record in body when it is the game's session record (every field present, of its type,
    // with a non-empty session.key); otherwise none, and error says what is wrong.
    static std::optional<ReceivedSession> Read(std::string body, std::string& error);
};

// Text safe to print on a terminal: bytes outside printable ASCII, and the backslash, as escapes.
std::string Escaped(std::string_view text);

// The one line printed per session received.
std::string Describe(const ReceivedSession& session);

} // namespace Velmora::Tools
