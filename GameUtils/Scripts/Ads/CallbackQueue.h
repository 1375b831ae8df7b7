#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// Callbacks of an outside service, held until a later frame than the one that posted them and
// then run one at a time on the main loop. A callback that throws is logged; the rest still run.
class CallbackQueue {
public:
    // name labels the log line of a callback that throws.
    void Post(std::string name, std::function<void()> callback);
    // Runs every callback posted in an earlier frame, in posting order; those posted meanwhile
    // wait for the next frame.
    void Deliver();
    bool Empty() const { return pending_.empty(); }
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        long long frame;
        std::string name;
        std::function<void()> callback;
    };
    std::vector<Pending> pending_;
};

} // namespace Velmora::GameUtils
