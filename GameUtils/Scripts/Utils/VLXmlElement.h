#pragma once
#include "GameUtils/Scripts/Utils/VLXmlAttribute.h"

#include <string>
#include <utility>
#include <vector>

namespace Velmora::GameUtils {

// An element to find or write: its parent (an XPath from the document's root element, "" for the root
// itself), its name, and the attributes that identify it or are written on it.
struct VLXmlElement {
    std::string rootPath;
    std::string elementName;
    std::vector<VLXmlAttribute> attributes;

    VLXmlElement(std::string _rootPath, std::string _elementName, std::vector<VLXmlAttribute> _attributes)
        : rootPath(std::move(_rootPath)), elementName(std::move(_elementName)),
          attributes(std::move(_attributes)) {}
};

} // namespace Velmora::GameUtils
