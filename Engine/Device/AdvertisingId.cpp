#include "Engine/Device/AdvertisingId.h"

namespace Engine {

namespace {

// A desktop has no advertising identifier: every request is answered at once with none.
class DesktopAdvertisingId final : public AdvertisingId {
public:
    void Request(Answer answer) override {
        if (answer) answer("");
    }
};

AdvertisingId* g_current = nullptr;

} // namespace

AdvertisingId& AdvertisingId::Current() {
    static DesktopAdvertisingId desktop;
    return g_current ? *g_current : desktop;
}

void AdvertisingId::SetCurrent(AdvertisingId* platform) {
    g_current = platform;
}

} // namespace Engine
