/*
 * Turns a posted body into a checked record and renders it as one printable line. Read insists on
 * a non-empty string session.key, converts the whole record to the kit's types, and copies out the
 * figures that Describe prints; the body itself is kept as received, not written anew from the
 * parsed JSON.
 */
#include "tools/analytics-receiver/ReceivedSession.h"

#include "GameUtils/Scripts/AppData.h"

#include <cstdio>

namespace Velmora::Tools {

std::optional<ReceivedSession> ReceivedSession::Read(std::string body, std::string& error) {
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so ends in the same error as a missing key.
    const auto record = nlohmann::ordered_json::parse(body, nullptr, false);
    const nlohmann::ordered_json* key = nullptr;
    if (record.is_object() && record.contains("session") && record["session"].is_object() &&
        record["session"].contains("key"))
        key = &record["session"]["key"];
    if (!key || !key->is_string() || key->get_ref<const std::string&>().empty()) {
        error = "expected JSON with a session.key";
        return std::nullopt;
    }
    // The kit's own record types read it: a field missing or of the wrong type fails here, before
    // anything is stored, and not later while the record is described.
    GameUtils::AppData app;
    try {
        record.get_to(app);
    } catch (const nlohmann::json::exception& problem) {
        error = std::string("not a session record: ") + problem.what();
        return std::nullopt;
    }
    ReceivedSession session;
    session.key = app.session->key;
    session.body = std::move(body);
    session.games = app.session->games.size();
    session.wins = app.session->nb_win;
    session.losses = app.session->nb_lose;
    session.playtime = app.session->playtime;
    session.fps = app.session->fps;
    return session;
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        // Doubling the backslash keeps a key that literally contains \x0a distinct from one
        // holding a newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // Four characters and the terminator: byte 0x0a becomes \x0a.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out;
}

std::string Describe(const ReceivedSession& session) {
    char counts[160];
    std::snprintf(counts, sizeof counts, ": %zu game(s), %lld won, %lld lost, playtime %lld ms, fps %lld%s",
                  session.games, session.wins, session.losses, session.playtime, session.fps,
                  session.duplicate ? " (already stored, ignored)" : "");
    return "session " + Escaped(session.key) + counts;
}

} // namespace Velmora::Tools
