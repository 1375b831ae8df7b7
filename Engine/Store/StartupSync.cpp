#include "Engine/Store/StartupSync.h"

#include "Engine/Log.h"

#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct State {
    bool deferred = false;
    // The level is kept as a bare pointer, so its text must stay valid until Resume.
    std::vector<std::pair<sqlite3*, const char*>> waiting;
};

State& Current() {
    static State state;
    return state;
}

bool Set(sqlite3* db, const char* level) {
    const std::string sql = std::string("PRAGMA synchronous = ") + level + ";";
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

void StartupSync::Defer() {
    Current().deferred = true;
}

void StartupSync::Resume() {
    State& state = Current();
    state.deferred = false;
    for (auto& [db, level] : state.waiting)
        if (!Set(db, level))
            Log::Error(std::string("a store could not take its sync level: ") + sqlite3_errmsg(db));
    state.waiting.clear();
}

bool StartupSync::Apply(sqlite3* db, const char* level) {
    State& state = Current();
    if (!state.deferred) return Set(db, level);
    // Drops an earlier entry, so a connection waits once with its latest level: NORMAL and then
    // FULL leaves only FULL.
    Forget(db);
    state.waiting.emplace_back(db, level);
    return Set(db, "OFF");
}

void StartupSync::Forget(sqlite3* db) {
    std::erase_if(Current().waiting, [db](const auto& entry) { return entry.first == db; });
}

} // namespace Engine
