#pragma once
#include "Engine/Object.h"
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/Mmp/MmpBaseManager.h"

#include <functional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// Fans the tool kit's attribution events out to the attribution services in use. With none
// in use, events go nowhere.
class AttributionManager;

class MmpManager : public BaseManager {
    ENGINE_COMPONENT(MmpManager)
public:
    using Handler = std::function<void()>;

    // The attribution service's manager, used when VLConfig::MmpAttribution is on.
    Engine::Ref<AttributionManager> attributionManager;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;

    // Starts every service (activating its node first), then raises OnMmpsInit once.
    void Init();
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);
    bool IsInit() const { return _isInit; }

    // The OnMmpsInit event: raised by Init(); handlers added after it never run.
    int AddOnMmpsInit(Handler handler);
    void RemoveOnMmpsInit(int handlerId);

    // The services in use, in order.
    const std::vector<Engine::Ref<MmpBaseManager>>& Mmps() const { return _mmps; }
    void AddMmp(MmpBaseManager* service) { _mmps.emplace_back(service); }

private:
    struct Subscription {
        int id;
        Handler handler;
    };
    std::vector<Engine::Ref<MmpBaseManager>> _mmps;
    std::vector<Subscription> _onMmpsInit;
    int _nextHandlerId = 1;
    bool _isInit = false;
};

} // namespace Velmora::GameUtils
