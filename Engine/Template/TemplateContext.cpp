/*
 * Turns references between objects into JSON and back. While a tree is built, Defer queues each
 * reference with its cast and its setter; ResolveAll then looks each one up and hands the setter
 * the object found, or null. Paths start at the root, so the root must be set before ResolveAll
 * runs. When a tree is written, RefFor does the inverse: an index path for what lies under the
 * root, an instance id for the rest.
 */
#include "Engine/Template/TemplateContext.h"

#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"

namespace Engine {
namespace {
// Climbs from n to root and prepends each sibling index: a node with index 2 under a node with
// index 0 gives "#0/#2".
std::string IndexPath(const Node* root, const Node* n) {
    std::string path;
    for (; n && n != root; n = n->Parent())
        path = "#" + std::to_string(n->SiblingIndex()) + (path.empty() ? "" : "/") + path;
    return path;
}

// The component (or node) of the wanted type on node: by index, by type name, or the first
// that casts.
Object* Pick(Node* node, const nlohmann::ordered_json& ref, Object* (*cast)(Object*), bool wantsNode) {
    if (!node) return nullptr;
    if (wantsNode) return node;
    // An integer index decides alone: when it is out of range or fails the cast the result is
    // null, and the type name is not tried.
    if (auto index = ref.find("index"); index != ref.end() && index->is_number_integer()) {
        int i = index->get<int>();
        if (i >= 0 && i < static_cast<int>(node->ComponentCount())) return cast(node->ComponentAt(i));
        return nullptr;
    }
    auto type = ref.find("component");
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (type != ref.end() && type->is_string() && type->get<std::string>() != c->TypeName()) continue;
        if (Object* o = cast(c)) return o;
    }
    return nullptr;
}
} // namespace

void TemplateContext::Defer(nlohmann::ordered_json ref, Object* (*cast)(Object*),
                            std::function<void(Object*)> assign, bool wantsNode) {
    pending_.push_back({std::move(ref), cast, std::move(assign), wantsNode});
}

Object* TemplateContext::Resolve(const Pending& p) const {
    const auto& ref = p.ref;
    if (ref.is_null()) return nullptr;
    if (!ref.is_object()) {
        Log::Error("malformed reference " + ref.dump(), sourcePath_);
        return nullptr;
    }
    if (auto id = ref.find("id"); id != ref.end()) {
        if (!id->is_number_unsigned()) {
            Log::Error("reference " + ref.dump() + " has an \"id\" that is not an object id", sourcePath_);
            return nullptr;
        }
        Object* o = Object::Find(id->get<uint64_t>());
        // An object that no longer exists resolves to null without an error, unlike a path that
        // leads nowhere.
        if (!o) return nullptr;
        if (p.wantsNode) return dynamic_cast<Node*>(o);
        return p.cast(o);
    }
    Node* base = root_;
    if (auto res = ref.find("res"); res != ref.end()) {
        if (!res->is_string()) {
            Log::Error("reference " + ref.dump() + " has a \"res\" that is not a template path", sourcePath_);
            return nullptr;
        }
        // The "node" path is then searched in the loaded template instead of in the tree being
        // built.
        base = Resources::LoadTemplate(res->get<std::string>());
        if (!base) {
            Log::Error("referenced template \"" + res->get<std::string>() + "\" not found", sourcePath_);
            return nullptr;
        }
    }
    auto nodePath = ref.find("node");
    if (nodePath != ref.end() && !nodePath->is_string()) {
        Log::Error("reference " + ref.dump() + " has a \"node\" that is not a node path", sourcePath_);
        return nullptr;
    }
    std::string path = nodePath != ref.end() ? nodePath->get<std::string>() : std::string();
    Node* node = base ? base->Find(path) : nullptr;
    if (!node) {
        Log::Error("reference to missing node \"" + path + "\"", sourcePath_);
        return nullptr;
    }
    Object* o = Pick(node, ref, p.cast, p.wantsNode);
    if (!o) Log::Error("reference " + ref.dump() + " matches no object of the field's type", sourcePath_);
    return o;
}

void TemplateContext::ResolveAll() {
    // A setter must not call Defer from here, since growing the list would invalidate this loop.
    for (auto& p : pending_)
        p.assign(Resolve(p));
    pending_.clear();
}

nlohmann::ordered_json TemplateContext::RefFor(Object* o) const {
    if (!o || !o->IsAlive()) return nullptr;
    Node* node = dynamic_cast<Node*>(o);
    Component* component = node ? nullptr : dynamic_cast<Component*>(o);
    if (component) node = component->GetNode();
    if (node && root_ && node->IsChildOf(root_)) {
        nlohmann::ordered_json ref = {{"node", IndexPath(root_, node)}};
        // The index tells two components of the same type apart, which a type name could not.
        if (component) ref["index"] = node->IndexOf(component);
        return ref;
    }
    return {{"id", o->InstanceId()}};
}

} // namespace Engine
