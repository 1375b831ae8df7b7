#pragma once
#include <concepts>
#include <string>
#include <utility>
#include <vector>

// Editor hint: show a field only while the enumeration field `ConditionalSourceField` holds one of the named
// values.
struct VlEnumShowAttribute {
    std::string ConditionalSourceField;
    std::vector<std::string> ShowWhenEqualToValues;
    bool IsReadOnly = false;

    template <typename... Names>
    requires(std::constructible_from<std::string, Names>&&...) explicit VlEnumShowAttribute(
        std::string conditionalSourceField, bool isReadOnly = false, Names&&... enumValues)
        : ConditionalSourceField(std::move(conditionalSourceField)), ShowWhenEqualToValues{std::string(
                                                                         std::forward<Names>(enumValues))...},
          IsReadOnly(isReadOnly) {}
};
