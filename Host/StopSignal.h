#pragma once

namespace Velmora::Host {

// SIGINT and SIGTERM ask the run to end the way closing the window does: the loop stops at the
// end of its frame and the game quits properly (the analytics session is sent or kept).
class StopSignal {
public:
    // Before SDL starts, so SDL keeps these handlers instead of installing its own.
    static void Install();
    static bool Raised();
};

} // namespace Velmora::Host
