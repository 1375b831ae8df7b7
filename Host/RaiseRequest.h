#pragma once
#include <sys/types.h>

namespace Velmora::Host {

// A second start on the same data folder asks the running game to come to the front: SIGUSR1 to
// the process that holds the folder. The running game raises its window at its next frame.
class RaiseRequest {
public:
    // Before the data folder's lock is taken, so no process holding it dies of the signal.
    static void Install();
    // Asks holder to come to the front, when it runs this same executable. True when asked.
    static bool Send(pid_t holder);
    // True once per request received since the last call.
    static bool Take();
    static bool Pending();
};

} // namespace Velmora::Host
