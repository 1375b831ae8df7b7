/*
 * Edits XML files inside the data folder. UpdateDocument loads a file, hands the document and its
 * root element to the caller's function, then saves the result. Inside that function the caller
 * uses the create, update, delete and set methods, which locate the parent with GetElementRoot and
 * the element with FindChild. Android and Tools attributes get their prefix from the namespace
 * declarations in scope. Errors are logged rather than thrown, and edits reach the disk only when
 * UpdateDocument saves.
 */
#include "GameUtils/Scripts/Utils/VLXmlHandler.h"

#include "Engine/Device/DataFolder.h"
#include "Engine/Log.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

namespace Velmora::GameUtils {
namespace {

constexpr const char* logContext = "VLXmlHandler";
constexpr std::string_view androidNamespace = "http://schemas.android.com/apk/res/android";
constexpr std::string_view toolsNamespace = "http://schemas.android.com/tools";
constexpr std::string_view declarationPrefix = "xmlns:";

// Normalises the path as text before judging it: "a/../b.xml" becomes "b.xml" and is accepted,
// while "a/../../b.xml" becomes "../b.xml" and is refused. The empty test must come first, since
// an empty path has no first component to read.
std::optional<std::filesystem::path> ResolveInDataFolder(const std::string& filePath) {
    const std::filesystem::path relative(filePath);
    const std::filesystem::path normal = relative.lexically_normal();
    if (filePath.empty() || relative.has_root_path() || normal == "." || *normal.begin() == "..") {
        Engine::Log::Error("XML file must be a relative path inside the data folder: \"" + filePath + "\"",
                           logContext);
        return std::nullopt;
    }
    return Engine::DataFolder::Path() / normal;
}

// Names and values are bound as XPath variables, so no quote or bracket in them can reshape the query.
pugi::xml_node FindChild(pugi::xml_node parent, const std::string& elementName,
                         const std::vector<VLXmlAttribute>& attributes) {
    // Lets callers pass on the empty node of a failed parent lookup.
    if (!parent) return {};
    pugi::xpath_variable_set variables;
    variables.add("element", pugi::xpath_type_string)->set(elementName.c_str());
    // With two attributes the query reads *[name()=$element][@*[local-name()=$n0]=$v0 and
    // @*[local-name()=$n1]=$v1]. The element name is compared with its prefix, the attribute names
    // without, so "name" also matches "android:name". With no attributes, the first child of that
    // name is taken.
    std::string query = "*[name()=$element]";
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const std::string name = "n" + std::to_string(i), value = "v" + std::to_string(i);
        variables.add(name.c_str(), pugi::xpath_type_string)->set(attributes[i].name.c_str());
        variables.add(value.c_str(), pugi::xpath_type_string)->set(attributes[i].value.c_str());
        query += (i == 0 ? "[" : " and ") + ("@*[local-name()=$" + name + "]=$" + value);
    }
    if (!attributes.empty()) query += "]";
    return parent.select_node(query.c_str(), &variables).node();
}

// The child of `root` that holds `descendant` (the descendant itself when it is a direct child).
pugi::xml_node ChildHolding(pugi::xml_node root, pugi::xml_node descendant) {
    // The descendant must lie below root, or the climb would never end.
    while (descendant.parent() != root)
        descendant = descendant.parent();
    return descendant;
}

void CreateUnder(pugi::xml_node root, const VLXmlElement& element, bool insertBefore) {
    if (element.elementName.empty()) {
        Engine::Log::Error("Cannot add an element without a name", logContext);
        return;
    }
    // A child that already matches is left as it is, so running the same update twice adds
    // nothing.
    if (FindChild(root, element.elementName, element.attributes)) return;
    pugi::xpath_variable_set variables;
    variables.add("element", pugi::xpath_type_string)->set(element.elementName.c_str());
    // Elements of the same name are sought at any depth, to place the new one near its kind. If
    // root holds only an application element with an activity inside, a new activity goes directly
    // before or after application.
    pugi::xpath_node_set sameName = root.select_nodes(".//*[name()=$element]", &variables);
    // Puts the set in document order, on which taking the last index below relies.
    sameName.sort();
    pugi::xml_node created;
    if (sameName.empty())
        created = root.append_child(element.elementName.c_str());
    else if (insertBefore)
        created = root.insert_child_before(element.elementName.c_str(),
                                           ChildHolding(root, sameName.first().node()));
    else
        created = root.insert_child_after(element.elementName.c_str(),
                                          ChildHolding(root, sameName[sameName.size() - 1].node()));
    if (!created) {
        Engine::Log::Error("Cannot add element \"" + element.elementName + "\" under \"" + root.name() + "\"",
                           logContext);
        return;
    }
    VLXmlHandler::SetAttributes(created, element.attributes);
}

// Overwrites an attribute of exactly this name, prefix included, or appends it, so no duplicate
// arises.
void Write(pugi::xml_node element, const std::string& name, const std::string& value) {
    pugi::xml_attribute attribute = element.attribute(name.c_str());
    if (!attribute) attribute = element.append_attribute(name.c_str());
    attribute.set_value(value.c_str());
}

// The qualified name of `localName` in `namespaceUri` as seen from `element`. The nearest declaration of a
// prefix wins; when no prefix in scope is bound to the namespace, one is declared on the outermost element.
std::string QualifiedName(pugi::xml_node element, std::string_view namespaceUri,
                          std::string_view preferredPrefix, const std::string& localName) {
    std::set<std::string, std::less<>> seenPrefixes;
    pugi::xml_node outermost = element;
    // Climbs from the element to the top one and stops at the document node, which is no element.
    for (pugi::xml_node scope = element; scope.type() == pugi::node_element; scope = scope.parent()) {
        outermost = scope;
        for (const pugi::xml_attribute declaration : scope.attributes()) {
            const std::string_view name = declaration.name();
            if (!name.starts_with(declarationPrefix)) continue;
            const std::string prefix(name.substr(declarationPrefix.size()));
            // An inner declaration hides an outer one of the same prefix, so the outer binding
            // cannot be used here even if its namespace fits.
            if (!seenPrefixes.insert(prefix).second) continue;
            if (namespaceUri == declaration.value()) return prefix + ":" + localName;
        }
    }
    std::string prefix(preferredPrefix);
    // If "android" is already bound to some other namespace, "android1" is tried, then "android2".
    // Reusing a taken prefix would give existing names another meaning or be hidden by the inner
    // declaration.
    for (int suffix = 1; seenPrefixes.contains(prefix); ++suffix)
        prefix = std::string(preferredPrefix) + std::to_string(suffix);
    Write(outermost, std::string(declarationPrefix) + prefix, std::string(namespaceUri));
    return prefix + ":" + localName;
}

} // namespace

void VLXmlHandler::UpdateDocument(const std::string& filePath, const Updates& updates) {
    const std::optional<std::filesystem::path> path = ResolveInDataFolder(filePath);
    if (!path) return;
    pugi::xml_document document;
    // parse_full also keeps comments, processing instructions, the declaration and the doctype,
    // which a default parse drops and the save would then lose.
    const pugi::xml_parse_result loaded = document.load_file(path->c_str(), pugi::parse_full);
    if (!loaded) {
        Engine::Log::Error("Cannot load XML file \"" + path->string() + "\": " + loaded.description(),
                           logContext);
        return;
    }
    // Without a function the file is just loaded and written again, with four-space indentation.
    if (updates) updates(document, document.document_element());

    // Write beside the file and swap it in, so a failed save leaves the original whole.
    std::filesystem::path temporary = *path;
    // The suffix is added to the full name ("a.xml" gives "a.xml.tmp"), which keeps both files in
    // one folder for the rename.
    temporary += ".tmp";
    std::error_code error;
    if (!document.save_file(temporary.c_str(), "    ")) {
        Engine::Log::Error("Cannot save XML file \"" + path->string() + "\"", logContext);
        std::filesystem::remove(temporary, error);
        return;
    }
    std::filesystem::rename(temporary, *path, error);
    if (error) {
        // Logged before the clean-up, which reuses error and would overwrite the reason.
        Engine::Log::Error("Cannot save XML file \"" + path->string() + "\": " + error.message(), logContext);
        std::filesystem::remove(temporary, error);
    }
}

// pugixml creates nodes through their parent, so the document itself is not needed here.
void VLXmlHandler::CreateElement(pugi::xml_document& /*xmlDocument*/, pugi::xml_node documentRoot,
                                 const VLXmlElement& vlXmlElement, bool insertBefore) {
    // GetElementRoot has already logged a path that failed, so an empty node needs no message
    // here.
    const pugi::xml_node root = GetElementRoot(documentRoot, vlXmlElement);
    if (root) CreateUnder(root, vlXmlElement, insertBefore);
}

// The element's own attributes serve only to find it, and newAttributes are what gets written. An
// element created here carries newAttributes alone, so identifying attributes it should have must
// be repeated there.
void VLXmlHandler::UpdateElement(pugi::xml_document& /*xmlDocument*/, pugi::xml_node documentRoot,
                                 const VLXmlElement& vlXmlElement,
                                 const std::vector<VLXmlAttribute>& newAttributes, bool createIfNotFound,
                                 bool insertBefore) {
    const pugi::xml_node root = GetElementRoot(documentRoot, vlXmlElement);
    if (!root) return;
    if (const pugi::xml_node existing = FindChild(root, vlXmlElement.elementName, vlXmlElement.attributes))
        SetAttributes(existing, newAttributes);
    else if (createIfNotFound)
        CreateUnder(root, VLXmlElement(vlXmlElement.rootPath, vlXmlElement.elementName, newAttributes),
                    insertBefore);
}

// Removes the first match only, and does nothing when there is none.
void VLXmlHandler::DeleteNode(pugi::xml_node documentRoot, const VLXmlElement& vlXmlElement) {
    if (const pugi::xml_node existing = GetExistingNode(documentRoot, vlXmlElement))
        existing.parent().remove_child(existing);
}

void VLXmlHandler::SetAttributes(pugi::xml_node element, const std::vector<VLXmlAttribute>& attributes) {
    for (const VLXmlAttribute& attribute : attributes)
        SetAttribute(element, attribute);
}

// An empty node has no element type, so a failed lookup passed in here ends in a log entry. For
// Android and Tools, QualifiedName may first add a namespace declaration to the outermost element.
// If the file binds prefix "a" to the Android namespace, "name" is written as "a:name".
void VLXmlHandler::SetAttribute(pugi::xml_node element, const VLXmlAttribute& attribute) {
    if (element.type() != pugi::node_element) {
        Engine::Log::Error("Cannot set attribute \"" + attribute.name + "\" on a missing element",
                           logContext);
        return;
    }
    switch (attribute.vlAttributeType) {
    case VLAttributeType::Android:
        Write(element, QualifiedName(element, androidNamespace, "android", attribute.name), attribute.value);
        break;
    case VLAttributeType::Tools:
        Write(element, QualifiedName(element, toolsNamespace, "tools", attribute.name), attribute.value);
        break;
    case VLAttributeType::Xmlns:
        Write(element, std::string(declarationPrefix) + attribute.name, attribute.value);
        break;
    case VLAttributeType::None:
        Write(element, attribute.name, attribute.value);
        break;
    }
}

// An empty path means the root element itself. Any other path is absolute because of its leading
// slash, so it has to name the root element too, as in "/manifest/application". When several nodes
// match, the first is used.
pugi::xml_node VLXmlHandler::GetElementRoot(pugi::xml_node documentRoot, const VLXmlElement& vlXmlElement) {
    const std::string& rootPath = vlXmlElement.rootPath;
    if (rootPath.empty()) return documentRoot;
    if (!rootPath.starts_with('/')) {
        Engine::Log::Error("Root Path must start with a'/'", logContext);
        return {};
    }
    if (!documentRoot) return {};
    // pugixml throws on a malformed query; caught here, it becomes an empty node like any other
    // failed lookup.
    try {
        if (const pugi::xml_node root = documentRoot.select_node(rootPath.c_str()).node()) return root;
        Engine::Log::Error("Root Path \"" + rootPath + "\" selects no node", logContext);
    } catch (const pugi::xpath_exception& error) {
        Engine::Log::Error("Root Path \"" + rootPath + "\" is no valid XPath: " + error.what(), logContext);
    }
    return {};
}

pugi::xml_node VLXmlHandler::GetExistingNode(pugi::xml_node documentRoot, const VLXmlElement& vlXmlElement) {
    return FindChild(GetElementRoot(documentRoot, vlXmlElement), vlXmlElement.elementName,
                     vlXmlElement.attributes);
}

} // namespace Velmora::GameUtils
