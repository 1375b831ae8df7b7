#pragma once

struct sqlite3;

namespace Engine {

// Syncs to disk that can wait for the first frame on screen. Creating a store and its journal
// costs several syncs, milliseconds each, that the first paint does not need: connections that
// open while a window's first paint is pending sync nothing until it is on screen, then take
// their own level. Headless runs and tests never defer.
class StartupSync {
public:
    // From now until Resume, connections set up through Apply sync nothing.
    static void Defer();
    // Every deferred connection gets its own level; later ones take theirs at once.
    static void Resume();
    // Sets db's synchronous level ("NORMAL", "FULL"), now or, while deferred, at Resume. Set
    // before the journal mode, so that switching it is deferred too. False when SQLite refuses.
    static bool Apply(sqlite3* db, const char* level);
    // The connection closes: nothing is left to apply to it.
    static void Forget(sqlite3* db);
};

} // namespace Engine
