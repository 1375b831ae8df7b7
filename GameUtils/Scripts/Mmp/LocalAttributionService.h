#pragma once
#include "GameUtils/Scripts/Ads/CallbackQueue.h"
#include "GameUtils/Scripts/Mmp/AttributionService.h"

#include <filesystem>

namespace Velmora::GameUtils {

// Stand-in for the attribution service: appends every call it gets as one JSON line,
// {"call": ..., "value": ...}, to "attribution-events.jsonl" in the data folder, and answers the
// deferred deep link from "attribution-deeplink.json" there (an object of texts), or with
// nothing when that file is missing or unreadable (logged).
class LocalAttributionService final : public AttributionService {
public:
    static constexpr const char* EventsFile = "attribution-events.jsonl";
    static constexpr const char* DeepLinkFile = "attribution-deeplink.json";

    void SetCustomerUserId(const std::string& userId) override;
    void Connect() override;
    void RequestDeferredDeeplink(std::function<void(const DeepLinkData&)> callback) override;
    void SubscribeToAdRevenue() override;
    void SendEvent(const std::string& eventName) override;
    void OptIn() override;
    void OptOut() override;
    void Update() override { queue_.Deliver(); }

    // The deep link file's answer.
    static DeepLinkData ReadDeepLink(const std::filesystem::path& file);

private:
    void Record(const std::string& call, const std::string& value = "");
    CallbackQueue queue_;
};

} // namespace Velmora::GameUtils
