#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class Node;
class Object;

// State shared by the fields of one template being built or written: the tree's root, and
// (when building) the references that wait until every node of the tree exists.
class TemplateContext {
public:
    TemplateContext(Node* root, std::string sourcePath) : root_(root), sourcePath_(std::move(sourcePath)) {}

    void SetRoot(Node* root) { root_ = root; }
    Node* Root() const { return root_; }
    const std::string& SourcePath() const { return sourcePath_; }

    void Defer(nlohmann::ordered_json ref, Object* (*cast)(Object*), std::function<void(Object*)> assign,
               bool wantsNode);
    void ResolveAll();
    // Data for a reference to o from inside the tree being written.
    nlohmann::ordered_json RefFor(Object* o) const;

private:
    struct Pending {
        nlohmann::ordered_json ref;
        Object* (*cast)(Object*);
        std::function<void(Object*)> assign;
        bool wantsNode;
    };
    Object* Resolve(const Pending& p) const;

    Node* root_;
    std::string sourcePath_;
    std::vector<Pending> pending_;
};

} // namespace Engine
