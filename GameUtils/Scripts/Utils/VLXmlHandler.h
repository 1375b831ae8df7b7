#pragma once
#include "GameUtils/Scripts/Utils/VLXmlAttribute.h"
#include "GameUtils/Scripts/Utils/VLXmlElement.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// Edits XML documents such as an Android manifest: finds elements under a parent by their attributes
// (local names only, whatever the namespace prefix), creates, updates and deletes them.
// `documentRoot` is the document's root element. A parent that cannot be found is logged and the operation
// does nothing.
class VLXmlHandler {
public:
    using Updates = std::function<void(pugi::xml_document& xmlDocument, pugi::xml_node documentRoot)>;

    // Loads `filePath` (relative, inside the application's data folder), lets `updates` edit it and saves it
    // back. An absolute path, one that leaves the data folder, or a file that does not load is logged and
    // left untouched.
    static void UpdateDocument(const std::string& filePath, const Updates& updates = {});

    // Adds the element unless a matching one exists: before the first element of that name under the parent
    // (`insertBefore`) or after the last one, or at the end when there is none.
    static void CreateElement(pugi::xml_document& xmlDocument, pugi::xml_node documentRoot,
                              const VLXmlElement& vlXmlElement, bool insertBefore = false);
    // Writes `newAttributes` on the matching element; without a match, creates an element carrying
    // `newAttributes` when `createIfNotFound`.
    static void UpdateElement(pugi::xml_document& xmlDocument, pugi::xml_node documentRoot,
                              const VLXmlElement& vlXmlElement,
                              const std::vector<VLXmlAttribute>& newAttributes, bool createIfNotFound = false,
                              bool insertBefore = false);
    static void DeleteNode(pugi::xml_node documentRoot, const VLXmlElement& vlXmlElement);

    static void SetAttributes(pugi::xml_node element, const std::vector<VLXmlAttribute>& attributes);
    // Android and Tools attributes use the prefix the element's scope binds to that namespace, declaring one
    // on the root element when none is bound.
    static void SetAttribute(pugi::xml_node element, const VLXmlAttribute& attribute);

    // The parent the element lives under: `documentRoot` for an empty root path, else the first node the
    // XPath root path (which must start with '/') selects. Null when there is none.
    static pugi::xml_node GetElementRoot(pugi::xml_node documentRoot, const VLXmlElement& vlXmlElement);
    // The first direct child of the parent with the element's name and all its attributes' values.
    static pugi::xml_node GetExistingNode(pugi::xml_node documentRoot, const VLXmlElement& vlXmlElement);
};

} // namespace Velmora::GameUtils
