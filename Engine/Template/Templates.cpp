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

void ReadPlacement(Node& node, json& data, TemplateContext& ctx) {
    FieldIO io(data, true, ctx);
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
    if (!list.is_array()) return;
    for (auto& entry : list) {
        std::string type = entry.value("type", std::string());
        Component* c = nullptr;
        if (mergeExisting) {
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
        FieldIO io(entry, true, ctx);
        io("enabled", enabled);
        c->SetEnabled(enabled);
        c->Fields(io);
    }
}

void ReadNodeFields(Node& node, json& data, TemplateContext& ctx, bool fromTemplate) {
    if (auto n = data.find("name"); n != data.end() && n->is_string()) node.SetName(n->get<std::string>());
    if (auto t = data.find("tag"); t != data.end() && t->is_string()) node.SetTag(t->get<std::string>());
    if (auto l = data.find("layer"); l != data.end() && l->is_number_integer()) node.SetLayer(l->get<int>());
    if (auto a = data.find("active"); a != data.end() && a->is_boolean()) node.SetActive(a->get<bool>());
    ReadPlacement(node, data, ctx);
    if (auto c = data.find("components"); c != data.end()) ReadComponents(node, *c, ctx, fromTemplate);
}

std::unique_ptr<Node> BuildNode(json& data, TemplateContext& ctx);

void BuildChildren(Node& node, json& data, TemplateContext& ctx) {
    auto children = data.find("children");
    if (children == data.end() || !children->is_array()) return;
    for (auto& childData : *children)
        if (auto child = BuildNode(childData, ctx)) node.AddChild(std::move(child));
}

std::unique_ptr<Node> BuildNode(json& data, TemplateContext& ctx) {
    if (!data.is_object()) {
        Log::Error("template node is not an object", ctx.SourcePath());
        return nullptr;
    }
    std::unique_ptr<Node> node;
    bool fromTemplate = false;
    if (auto t = data.find("template"); t != data.end() && t->is_string()) {
        Node* base = Resources::LoadTemplate(t->get<std::string>());
        if (base) {
            node = Templates::Copy(*base);
            fromTemplate = true;
        } else {
            Log::Error("template \"" + t->get<std::string>() + "\" not found", ctx.SourcePath());
        }
    }
    if (!node) node = std::make_unique<Node>(data.value("name", std::string("Node")));
    ReadNodeFields(*node, data, ctx, fromTemplate);
    BuildChildren(*node, data, ctx);
    if (auto o = data.find("overrides"); o != data.end() && o->is_object()) {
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
    if (node.Tag() != "Untagged") data["tag"] = node.Tag();
    if (node.Layer() != 0) data["layer"] = node.Layer();
    if (!node.ActiveSelf()) data["active"] = false;
    const glm::vec3& p = node.LocalPosition();
    const glm::quat& q = node.LocalRotation();
    const glm::vec3& s = node.LocalScale();
    data["position"] = json::array({p.x, p.y, p.z});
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
    Node holder("scene");
    TemplateContext ctx(&holder, path);
    for (auto& rootData : copy)
        if (auto root = BuildNode(rootData, ctx)) holder.AddChild(std::move(root));
    ctx.ResolveAll();
    while (holder.ChildCount())
        roots.push_back(holder.TakeChild(0));
    return roots;
}

json Templates::Write(const Node& root) {
    TemplateContext ctx(const_cast<Node*>(&root), "copy of " + root.Name());
    return WriteNode(root, ctx);
}

std::unique_ptr<Node> Templates::Copy(const Node& root) {
    return Build(Write(root), "copy of " + root.Name());
}

} // namespace Engine
