#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"
#include "GameUtils/Scripts/Utils/VlJson.h"

#include <memory>
#include <optional>
#include <string>

namespace Velmora::GameUtils {

// How the install was acquired, as the attribution service answered; empty (null texts, false
// flags) until it answers.
struct AttributionData {
    bool is_init = false;
    std::optional<std::string> advertising_id;
    std::optional<std::string> ad_network;
    std::optional<std::string> campaign_id;
    std::optional<std::string> campaign_name;
    std::optional<std::string> site_id;
    std::optional<std::string> referrer;
    std::optional<std::string> deferred_deeplink_url;
    bool clicked_attribution_link = false;
    bool is_first_session = false;
};
VELMORA_JSON_RECORD(AttributionData, is_init, advertising_id, ad_network, campaign_id, campaign_name, site_id,
                    referrer, deferred_deeplink_url, clicked_attribution_link, is_first_session)

// A session refers to the attribution service's own record, so it reports what is known when
// it is sent.
inline void to_json(nlohmann::ordered_json& json, const std::shared_ptr<AttributionData>& data) {
    if (data)
        json = *data;
    else
        json = nullptr;
}
inline void from_json(const nlohmann::ordered_json& json, std::shared_ptr<AttributionData>& data) {
    data = json.is_null() ? nullptr : std::make_shared<AttributionData>(json.get<AttributionData>());
}

} // namespace Velmora::GameUtils
