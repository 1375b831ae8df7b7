#pragma once
#include "Engine/FloatText.h"

#include <nlohmann/json.hpp>
#include <optional>

// Records with values that may be absent: an empty optional is written as null and null reads
// back as empty (the installed nlohmann has no such support of its own).
namespace nlohmann {
template <typename T> struct adl_serializer<std::optional<T>> {
    template <typename Json> static void to_json(Json& json, const std::optional<T>& value) {
        if (value)
            json = *value;
        else
            json = nullptr;
    }
    template <typename Json> static void from_json(const Json& json, std::optional<T>& value) {
        if (json.is_null())
            value.reset();
        else
            value = json.template get<T>();
    }
};
} // namespace nlohmann

class VlJson {
public:
    // The float's shortest decimal form as a double, so 0.1f is written 0.1 and not 0.100000001...
    static double Shortest(float value) { return Engine::FloatText::ShortestAsDouble(value); }
};
