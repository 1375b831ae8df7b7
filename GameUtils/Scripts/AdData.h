/*
 * Carries one paid impression and converts it to and from JSON. Writing puts out all eight keys in
 * the order listed, which ordered_json preserves, and reading asks for the same eight, so both
 * functions must change together when a field is added.
 */
#pragma once
#include "GameUtils/Scripts/Utils/VlJson.h"

#include <optional>
#include <string>

namespace Velmora::GameUtils {

// One paid advertisement impression, as the mediation service reported it.
struct AdData {
    float revenue = 0;
    // An optional without a value means not known, which stays distinct from an empty string.
    std::optional<std::string> country_code;
    std::optional<std::string> currency; // never known: always null
    std::optional<std::string> network_name;
    std::optional<std::string> ad_unit_id;
    std::optional<std::string> network_placement;
    std::optional<std::string> placement;
    std::optional<std::string> creative_id;
};

// By hand for the revenue: a float is written in its shortest form (0.00004, not 3.9999998e-05).
inline void to_json(nlohmann::ordered_json& json, const AdData& ad) {
    json = nlohmann::ordered_json{{"revenue", VlJson::Shortest(ad.revenue)},
                                  {"country_code", ad.country_code},
                                  {"currency", ad.currency},
                                  {"network_name", ad.network_name},
                                  {"ad_unit_id", ad.ad_unit_id},
                                  {"network_placement", ad.network_placement},
                                  {"placement", ad.placement},
                                  {"creative_id", ad.creative_id}};
}
inline void from_json(const nlohmann::ordered_json& json, AdData& ad) {
    // at() throws when a key is missing, even for the optional fields; a throw partway leaves the
    // earlier fields of ad already overwritten.
    ad.revenue = json.at("revenue").get<float>();
    json.at("country_code").get_to(ad.country_code);
    json.at("currency").get_to(ad.currency);
    json.at("network_name").get_to(ad.network_name);
    json.at("ad_unit_id").get_to(ad.ad_unit_id);
    json.at("network_placement").get_to(ad.network_placement);
    json.at("placement").get_to(ad.placement);
    json.at("creative_id").get_to(ad.creative_id);
}

} // namespace Velmora::GameUtils
