#pragma once
#include <string>
#include <utility>

// Editor hint: show (or grey out, when read-only) a field only while the boolean field
// `ConditionalSourceField` equals `ShowWhenEqualToValue`.
struct VlBoolShowAttribute {
    std::string ConditionalSourceField;
    bool ShowWhenEqualToValue = true;
    bool IsReadOnly = false;

    explicit VlBoolShowAttribute(std::string conditionalSourceField, bool isReadOnly = false,
                                 bool showWhenEqualToValue = true)
        : ConditionalSourceField(std::move(conditionalSourceField)),
          ShowWhenEqualToValue(showWhenEqualToValue), IsReadOnly(isReadOnly) {}
};
