#pragma once
#include "GameUtils/Scripts/Utils/VLAttributeType.h"

#include <string>
#include <utility>

namespace Velmora::GameUtils {

struct VLXmlAttribute {
    std::string name;
    VLAttributeType vlAttributeType = VLAttributeType::None;
    std::string vlAttributeTypeName;
    std::string value;

    VLXmlAttribute(std::string name_, VLAttributeType type, std::string value_)
        : name(std::move(name_)), vlAttributeType(type), value(std::move(value_)) {}
    // The type name is only kept; such an attribute is written without a namespace.
    VLXmlAttribute(std::string name_, std::string typeName, std::string value_)
        : name(std::move(name_)), vlAttributeTypeName(std::move(typeName)), value(std::move(value_)) {}
};

} // namespace Velmora::GameUtils
