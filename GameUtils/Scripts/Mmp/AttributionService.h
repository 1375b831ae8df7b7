#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Velmora::GameUtils {

// The attribution (mobile measurement) service as the tool kit uses it. Its deferred deep link
// answer arrives from Update, in a later frame than the request.
class AttributionService {
public:
    using DeepLinkData = std::map<std::string, std::string>;
    using Factory = std::function<std::unique_ptr<AttributionService>(const std::string& apiKey)>;

    virtual ~AttributionService() = default;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void Connect() = 0;
    virtual void RequestDeferredDeeplink(std::function<void(const DeepLinkData&)> callback) = 0;
    // Lets the service receive the mediation service's paid-impression data.
    virtual void SubscribeToAdRevenue() = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    // Once per frame: delivers the answers that are due.
    virtual void Update() = 0;

    // The service's instance for an API key: the local stand-in unless a factory is set (tests).
    static std::unique_ptr<AttributionService> ForApiKey(const std::string& apiKey);
    // Null puts the local stand-in back.
    static void SetFactory(Factory factory);
};

} // namespace Velmora::GameUtils
