#pragma once
#include <functional>
#include <string>

namespace Engine {

// The platform's advertising identifier. A request is answered once, on the main loop, from
// inside the call or later, with the identifier or with "" when there is none (the platform
// has none, or the player has limited ad tracking).
class AdvertisingId {
public:
    using Answer = std::function<void(const std::string& id)>;

    virtual ~AdvertisingId() = default;
    virtual void Request(Answer answer) = 0;

    // The process's platform; without one set, the desktop's, which has no identifier.
    static AdvertisingId& Current();
    // Null puts the desktop's back.
    static void SetCurrent(AdvertisingId* platform);
};

} // namespace Engine
