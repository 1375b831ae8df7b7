#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Velmora::GameUtils {

// How the install was acquired, as the attribution service's deferred deep link reports it.
// Texts the answer did not hold stay null.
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

inline void to_json(nlohmann::ordered_json& j, const AttributionData& d) {
    auto text = [](const std::optional<std::string>& v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
    };
    j = nlohmann::ordered_json{{"is_init", d.is_init},
                               {"advertising_id", text(d.advertising_id)},
                               {"ad_network", text(d.ad_network)},
                               {"campaign_id", text(d.campaign_id)},
                               {"campaign_name", text(d.campaign_name)},
                               {"site_id", text(d.site_id)},
                               {"referrer", text(d.referrer)},
                               {"deferred_deeplink_url", text(d.deferred_deeplink_url)},
                               {"clicked_attribution_link", d.clicked_attribution_link},
                               {"is_first_session", d.is_first_session}};
}

} // namespace Velmora::GameUtils
