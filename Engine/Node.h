#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class World;

// A scene node: name, tag, placement relative to its parent, ordered children and components.
// Nodes in a scene get lifecycle calls; nodes outside one (loaded templates) are inert data.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Hierarchy ------------------------------------------------------------------------------
    Node* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return children_[index].get(); }
    // Re-parents this node; keeps its world placement unless worldPositionStays is false.
    // A null parent makes it a root node of its scene.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();
    // Child by a "/"-separated path of names; a segment "#n" picks the n-th child.
    Node* Find(const std::string& path);
    // Creates an empty child node (placed at the parent's origin).
    Node* CreateChild(std::string name);
    // For trees outside a scene (templates being built): append or remove an owned child.
    void AddChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> TakeChild(size_t index);

    World* GetWorld() const { return world_; }
    bool InScene() const { return world_ != nullptr; }

    // Activation -----------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Placement -------------------------------------------------------------------------------
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkPlacementChanged();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = q;
        MarkPlacementChanged();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkPlacementChanged();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;

    // World placement, kept from the last time it was worked out until this node or an
    // ancestor changes.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    const glm::quat& Rotation() const;
    void SetRotation(const glm::quat& world);
    const glm::vec3& LossyScale() const;
    glm::mat4 LocalMatrix() const;
    const glm::mat4& LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

    // Components ------------------------------------------------------------------------------
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponentByType(const std::string& typeName);
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const { return components_[index].get(); }
    int IndexOf(const Component* component) const;

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth first, parents before children, children in order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](Node& n) {
            found = n.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](Node& n) {
            for (auto* c : n.GetComponents<T>())
                out.push_back(c);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() {
        for (Node* n = this; n; n = n->parent_)
            if (auto* c = n->GetComponent<T>()) return c;
        return nullptr;
    }

    // Visits this node and its descendants, depth first; skips inactive subtrees unless asked.
    // The visitor returns false to stop the walk. Returns false when stopped.
    template <class F> bool VisitSubtree(bool includeInactive, F&& visit) {
        if (!includeInactive && !activeSelf_) return true;
        if (!visit(*this)) return false;
        for (size_t i = 0; i < children_.size(); ++i)
            if (!children_[i]->VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

    bool PendingDestroy() const { return pendingDestroy_; }

private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> DetachChild(Node* child);
    void SetWorldRecursive(World* world);
    // The cached world placement of this node and its descendants is out of date.
    void MarkPlacementChanged();
    struct WorldPlacement;
    // Brings the cached world placement up to date (the parent's first).
    const WorldPlacement& Placed() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Node* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    // The world placement worked out from the parent chain; while placementStale_ is false it is
    // current, and so is every ancestor's (a change marks the whole subtree stale). Made on the
    // first question, so nodes never placed in the world (templates) carry only the pointer.
    struct WorldPlacement {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
    };
    mutable bool placementStale_ = true;
    mutable std::unique_ptr<WorldPlacement> worldPlacement_;
};

} // namespace Engine
