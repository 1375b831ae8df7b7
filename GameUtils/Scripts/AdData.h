#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Velmora::GameUtils {

// One paid advertisement impression, as the analytics session reports it.
struct AdData {
    float revenue = 0;
    std::string country_code;
    // Not known for paid impressions: null.
    std::optional<std::string> currency;
    std::string network_name;
    std::string ad_unit_id;
    std::string network_placement;
    std::string placement;
    std::string creative_id;
};

inline void to_json(nlohmann::ordered_json& j, const AdData& d) {
    j = nlohmann::ordered_json{
        {"revenue", d.revenue},
        {"country_code", d.country_code},
        {"currency", d.currency ? nlohmann::ordered_json(*d.currency) : nlohmann::ordered_json()},
        {"network_name", d.network_name},
        {"ad_unit_id", d.ad_unit_id},
        {"network_placement", d.network_placement},
        {"placement", d.placement},
        {"creative_id", d.creative_id}};
}

} // namespace Velmora::GameUtils
