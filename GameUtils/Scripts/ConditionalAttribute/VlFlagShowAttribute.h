#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Editor hint: show a field only while the flags field `ConditionalSourceField` holds one of the values.
struct VlFlagShowAttribute {
    std::string ConditionalSourceField;
    std::vector<int> ShowWhenEqualToValues;
    bool IsReadOnly = false;

    template <typename... Values>
    requires((std::is_enum_v<Values> || std::is_integral_v<Values>)&&...) explicit VlFlagShowAttribute(
        std::string conditionalSourceField, bool isReadOnly = false, Values... enumValues)
        : ConditionalSourceField(std::move(conditionalSourceField)), ShowWhenEqualToValues{static_cast<int>(
                                                                         enumValues)...},
          IsReadOnly(isReadOnly) {}
};
