#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Engine {

class Node;

// Node trees as data. A template is JSON: a node with its placement, components (type and
// field values) and children; a node may start from another template ("template": path) and
// override it. Building gives an inert tree outside any scene; the world adopts it.
class Templates {
public:
    static std::unique_ptr<Node> Build(const nlohmann::ordered_json& data, const std::string& sourcePath);
    // A scene file: {"roots": [node, ...]}.
    static std::vector<std::unique_ptr<Node>> BuildScene(const std::string& path);
    // The tree's current state as template data; references inside the tree become paths,
    // references outside it stay pointed at the same objects.
    static nlohmann::ordered_json Write(const Node& root);
    // Write, then Build: an inert copy with internal references remapped to the copy.
    static std::unique_ptr<Node> Copy(const Node& root);
};

} // namespace Engine
