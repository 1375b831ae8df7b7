/*
 * Builds node trees from JSON and writes them back. Build and BuildScene work on a mutable copy of
 * the data, which BuildNode walks recursively: it starts from a copy of another template when one
 * is named, then applies the node's own fields, its children and last its overrides. References
 * met on the way wait in a TemplateContext and are resolved once the tree stands. Writing goes
 * through the same component Fields calls with FieldIO switched to writing. Copy chains the two,
 * so it carries over only what Write records.
 */
#include "Engine/Template/Templates.h"

#include "Engine/Component.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Template/TemplateContext.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace Engine {

using json = nlohmann::ordered_json;

namespace {

// The member key of a node's data when it holds the wanted kind of value; null when it is absent,
// and null with an error naming the node and the member when it holds another kind.
json* Member(json& data, const char* key, bool (json::*is)() const noexcept, const char* expected,
             const std::string& nodeName, const TemplateContext& ctx) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return nullptr;
    if (((*it).*is)()) return &*it;
    // The replace handler keeps dump from throwing on text that is not valid UTF-8, so a bad value
    // cannot stop its own error message.
    std::string got = it->dump(-1, ' ', false, json::error_handler_t::replace);
    if (got.size() > 80) got = got.substr(0, 80) + "...";
    Log::Error("template node \"" + nodeName + "\": \"" + key + "\" expects " + expected + ", not " + got +
                   "; ignored",
               ctx.SourcePath());
    return nullptr;
}

void ReadPlacement(Node& node, json& data, TemplateContext& ctx) {
    FieldIO io(data, true, ctx, node.Name());
    // The locals start from the node's current placement, because a node copied from a template
    // already has one.
    glm::vec3 position = node.LocalPosition(), scale = node.LocalScale();
    glm::quat rotation = node.LocalRotation();
    io("position", position);
    io("rotation", rotation);
    io("scale", scale);
    node.SetLocalPosition(position);
    node.SetLocalRotation(rotation);
    node.SetLocalScale(scale);
}

void ReadComponents(Node& node, json& list, TemplateContext& ctx, bool mergeExisting) {
    for (auto& entry : list) {
        json* typeName =
            entry.is_object() ? Member(entry, "type", &json::is_string, "a text", node.Name(), ctx) : nullptr;
        if (!typeName) {
            Log::Error("template node \"" + node.Name() + "\" has a component entry without a \"type\" text",
                       ctx.SourcePath());
            continue;
        }
        const std::string type = typeName->get<std::string>();
        Component* c = nullptr;
        if (mergeExisting) {
            // On a node that came from a template, an entry edits the first component of its type,
            // and one is added only when none matches. Without merging, each entry asks for a new
            // component, even if its type is already there.
            for (size_t i = 0; i < node.ComponentCount() && !c; ++i)
                if (type == node.ComponentAt(i)->TypeName()) c = node.ComponentAt(i);
        }
        if (!c) c = node.AddComponentByType(type);
        if (!c) {
            Log::Error("template node \"" + node.Name() + "\" names unknown component \"" + type + "\"",
                       ctx.SourcePath());
            continue;
        }
        bool enabled = c->Enabled();
        FieldIO io(entry, true, ctx, node.Name() + "/" + type);
        io("enabled", enabled);
        c->SetEnabled(enabled);
        c->Fields(io);
    }
}

// Serves both a node's own data and an override's. It does not read "children", so an override
// changes the target's fields and components but adds no nodes below it.
void ReadNodeFields(Node& node, json& data, TemplateContext& ctx, bool fromTemplate) {
    if (!data.is_object()) {
        Log::Error("template data for node \"" + node.Name() + "\" is not an object", ctx.SourcePath());
        return;
    }
    // The name is set first so that later messages use it: with the name "Play" and a numeric tag,
    // the error speaks of node "Play".
    if (auto n = Member(data, "name", &json::is_string, "a text", node.Name(), ctx))
        node.SetName(n->get<std::string>());
    if (auto t = Member(data, "tag", &json::is_string, "a text", node.Name(), ctx))
        node.SetTag(t->get<std::string>());
    FieldIO io(data, true, ctx, node.Name());
    int layer = node.Layer();
    bool active = node.ActiveSelf();
    io("layer", layer);
    io("active", active);
    node.SetLayer(layer);
    node.SetActive(active);
    ReadPlacement(node, data, ctx);
    if (auto c = Member(data, "components", &json::is_array, "a list", node.Name(), ctx))
        ReadComponents(node, *c, ctx, fromTemplate);
}

// Declared ahead because BuildChildren and BuildNode call each other.
std::unique_ptr<Node> BuildNode(json& data, TemplateContext& ctx);

void BuildChildren(Node& node, json& data, TemplateContext& ctx) {
    auto children = Member(data, "children", &json::is_array, "a list", node.Name(), ctx);
    if (!children) return;
    // A child that cannot be built is left out and its siblings still load. Children listed here
    // join those that a copied template brought along.
    for (auto& childData : *children)
        if (auto child = BuildNode(childData, ctx)) node.AddChild(std::move(child));
}

// Returns null only when the data is not an object. A template that cannot be found is logged and
// replaced by a plain node, so the remaining data still applies.
std::unique_ptr<Node> BuildNode(json& data, TemplateContext& ctx) {
    if (!data.is_object()) {
        Log::Error("template node is not an object", ctx.SourcePath());
        return nullptr;
    }
    std::unique_ptr<Node> node;
    bool fromTemplate = false;
    if (auto t = Member(data, "template", &json::is_string, "a template path", "", ctx)) {
        Node* base = Resources::LoadTemplate(t->get<std::string>());
        if (base) {
            // The loaded template is copied, so the changes below do not reach it. Copy resolves
            // references in a context of its own, before this node's fields are read.
            node = Templates::Copy(*base);
            fromTemplate = true;
        } else {
            Log::Error("template \"" + t->get<std::string>() + "\" not found", ctx.SourcePath());
        }
    }
    if (!node) node = std::make_unique<Node>("Node");
    ReadNodeFields(*node, data, ctx, fromTemplate);
    BuildChildren(*node, data, ctx);
    if (auto o = Member(data, "overrides", &json::is_object, "an object of node paths", node->Name(), ctx)) {
        // Overrides come after the children, so their paths can reach nodes from the template and
        // from this data alike. The ordered json keeps file order: when two paths lead to the same
        // node, the later one wins.
        for (auto& [path, overrideData] : o->items()) {
            Node* target = node->Find(path);
            if (!target) {
                Log::Error("override for missing node \"" + path + "\"", ctx.SourcePath());
                continue;
            }
            ReadNodeFields(*target, overrideData, ctx, true);
        }
    }
    return node;
}

json WriteNode(const Node& node, TemplateContext& ctx) {
    json data;
    data["name"] = node.Name();
    // Tag, layer and active are left out at the values tested here. These must stay equal to what
    // a new Node starts with, or a copy would come out different.
    if (node.Tag() != "Untagged") data["tag"] = node.Tag();
    if (node.Layer() != 0) data["layer"] = node.Layer();
    if (!node.ActiveSelf()) data["active"] = false;
    const glm::vec3& p = node.LocalPosition();
    const glm::quat& q = node.LocalRotation();
    const glm::vec3& s = node.LocalScale();
    data["position"] = json::array({p.x, p.y, p.z});
    // The order is x, y, z, w, so no rotation is written as 0, 0, 0, 1; glm's own constructor
    // takes w first.
    data["rotation"] = json::array({q.x, q.y, q.z, q.w});
    data["scale"] = json::array({s.x, s.y, s.z});
    json components = json::array();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsAlive()) continue;
        json entry;
        entry["type"] = c->TypeName();
        if (!c->Enabled()) entry["enabled"] = false;
        FieldIO io(entry, false, ctx);
        c->Fields(io);
        components.push_back(std::move(entry));
    }
    data["components"] = std::move(components);
    if (node.ChildCount()) {
        json children = json::array();
        for (size_t i = 0; i < node.ChildCount(); ++i)
            children.push_back(WriteNode(*node.Child(i), ctx));
        data["children"] = std::move(children);
    }
    return data;
}

} // namespace

std::unique_ptr<Node> Templates::Build(const json& source, const std::string& sourcePath) {
    json data = source; // FieldIO reads through mutable slots
    TemplateContext ctx(nullptr, sourcePath);
    auto root = BuildNode(data, ctx);
    if (!root) return nullptr;
    // The root is known only once BuildNode returns. Without it, a reference given by a path
    // inside this tree would find no base node and resolve to null.
    ctx.SetRoot(root.get());
    ctx.ResolveAll();
    return root;
}

std::vector<std::unique_ptr<Node>> Templates::BuildScene(const std::string& path) {
    std::vector<std::unique_ptr<Node>> roots;
    auto data = Resources::LoadJsonData(path);
    if (!data) return roots;
    auto list = data->find("roots");
    if (list == data->end() || !list->is_array()) {
        Log::Error("scene has no \"roots\" list", path);
        return roots;
    }
    // One context for the whole scene: references name a root node first ("Canvas/Home").
    json copy = *list;
    // A temporary parent for all roots, so that one path search can start above them and cross
    // from one root to another.
    Node holder("scene");
    TemplateContext ctx(&holder, path);
    for (auto& rootData : copy)
        if (auto root = BuildNode(rootData, ctx)) holder.AddChild(std::move(root));
    ctx.ResolveAll();
    // The roots leave the holder only after the references are resolved, since the paths run
    // through it. Taking child 0 each time keeps their order.
    while (holder.ChildCount())
        roots.push_back(holder.TakeChild(0));
    return roots;
}

json Templates::Write(const Node& root) {
    // The context stores a mutable root, but RefFor, the only call that uses it while writing,
    // just reads it.
    TemplateContext ctx(const_cast<Node*>(&root), "copy of " + root.Name());
    return WriteNode(root, ctx);
}

std::unique_ptr<Node> Templates::Copy(const Node& root) {
    return Build(Write(root), "copy of " + root.Name());
}

} // namespace Engine
