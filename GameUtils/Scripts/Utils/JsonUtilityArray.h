#pragma once
#include "Engine/Log.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Velmora::GameUtils {

// JSON for bare arrays, through an object wrapper {"data": [...]}. T needs nlohmann to_json / from_json.
class JsonUtilityArray {
public:
    template <typename T> struct ObjectJson {
        std::vector<T> data;

        friend void to_json(nlohmann::json& json, const ObjectJson& object) { json["data"] = object.data; }
        // A missing or null "data" reads as an empty array.
        friend void from_json(const nlohmann::json& json, ObjectJson& object) {
            object.data.clear();
            if (const auto it = json.find("data"); it != json.end() && !it->is_null())
                it->get_to(object.data);
        }
    };

    // Text that is no JSON array of T is logged and reads as an empty array.
    template <typename T> static std::vector<T> FromJson(const std::string& str) {
        try {
            return nlohmann::json::parse("{\"data\":" + str + "}").get<ObjectJson<T>>().data;
        } catch (const nlohmann::json::exception& error) {
            Engine::Log::Error(std::string("Cannot read JSON array: ") + error.what(), "JsonUtilityArray");
            return {};
        }
    }

    template <typename T> static std::string ToJson(const std::vector<T>& data) {
        // Invalid UTF-8 in a text is written as U+FFFD rather than failing the whole array.
        const std::string wrapped = nlohmann::json(ObjectJson<T>{data})
                                        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Strip the leading {"data": and the closing brace.
        return wrapped.substr(8, wrapped.size() - 9);
    }
};

} // namespace Velmora::GameUtils
