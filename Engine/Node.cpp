/*
 * Keeps the scene tree together: who owns each node and component, whether a node counts as
 * active, and where it stands in the world. A node is held by its parent's child list or by the
 * world's root list, while parent_ and world_ are plain back pointers that must follow each move.
 * Changing a local value marks the subtree stale, and the next world query rebuilds the placement
 * from the topmost stale ancestor down. Activation and sibling order changes are passed on to the
 * world when the node has one.
 */
#include "Engine/Node.h"

#include "Engine/Component.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Log.h"
#include "Engine/World.h"

#include <algorithm>
#include <charconv>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace Engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children and components go first so their handles read as absent before ours does.
    children_.clear();
    components_.clear();
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer and the ownership are both in place before the world hears of the
    // component, so the callback sees it fully attached.
    c->node_ = this;
    components_.push_back(std::move(component));
    if (world_) world_->OnComponentEnabledChanged(*c);
}

Component* Node::AddComponentByType(const std::string& typeName) {
    auto component = ComponentRegistry::Create(typeName);
    // An unknown name leaves the node unchanged; the caller gets null and has to check for it.
    if (!component) {
        Log::Error("unknown component type \"" + typeName + "\"", name_);
        return nullptr;
    }
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

int Node::IndexOf(const Component* component) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == component) return static_cast<int>(i);
    return -1;
}

// Hierarchy ---------------------------------------------------------------------------------

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    // Searches direct children only. The caller receives ownership, or null when the node is not
    // in this list. world_ keeps its old value, which SetParent still compares with the new one.
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->MarkPlacementChanged();
    return owned;
}

void Node::SetWorldRecursive(World* world) {
    world_ = world;
    for (auto& c : children_)
        c->SetWorldRecursive(world);
}

bool Node::IsChildOf(const Node* ancestor) const {
    // The walk starts at the node itself, so a node counts as its own child here. SetParent relies
    // on that to refuse a node as its own parent.
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent a node under its own descendant", name_);
        return;
    }
    // Taken as a copy, because the cached matrix is rewritten after the move. This and the active
    // state must be read while the old parent is still linked.
    glm::mat4 worldMatrix = LocalToWorld();
    bool wasActive = ActiveInHierarchy();

    std::unique_ptr<Node> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (world_) {
        // A root has no parent to detach from, so its ownership is taken out of the world's list
        // instead.
        auto& list = world_->RootList(*this);
        auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    }
    if (!self) {
        Log::Error("SetParent on a node that nobody owns", name_);
        return;
    }
    // A null parent keeps the node in its current world as a root; otherwise it takes on the
    // parent's world, which may be null for a template tree.
    World* targetWorld = parent ? parent->world_ : world_;
    if (parent) {
        parent->children_.push_back(std::move(self));
        parent_ = parent;
    } else if (targetWorld) {
        targetWorld->roots_.push_back(std::move(self));
    }
    if (targetWorld != world_) SetWorldRecursive(targetWorld);

    if (worldPositionStays) {
        glm::mat4 parentWorld = parent ? parent->LocalToWorld() : glm::mat4(1.0f);
        // Solves parent * local = old world matrix. A node at world x = 5 put under an unrotated,
        // unscaled parent at x = 3 gets local x = 2. Skew and perspective are dropped, so a
        // sheared placement is not reproduced exactly.
        glm::mat4 local = glm::inverse(parentWorld) * worldMatrix;
        glm::vec3 skew;
        glm::vec4 perspective;
        glm::decompose(local, localScale_, localRotation_, localPosition_, skew, perspective);
    }
    MarkPlacementChanged();
    if (world_) world_->SceneChanged();
    // Told last, once links, world and placement are final, and only if the effective state
    // flipped: an active node moved under an inactive parent reports false.
    if (world_ && wasActive != ActiveInHierarchy()) world_->OnActivationChanged(*this, !wasActive);
}

int Node::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    } else if (world_) {
        auto& list = world_->RootList(const_cast<Node&>(*this));
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* list = parent_ ? &parent_->children_ : nullptr;
    if (!list && world_) list = &world_->RootList(*this);
    if (!list) return;
    int current = SiblingIndex();
    std::unique_ptr<Node> self = std::move((*list)[current]);
    list->erase(list->begin() + current);
    // The index counts positions after removal. In A B C D, moving A to 2 leaves B C D and inserts
    // before D, giving B C A D. Negative or too large values mean the end.
    if (index < 0 || index > static_cast<int>(list->size())) index = static_cast<int>(list->size());
    list->insert(list->begin() + index, std::move(self));
    if (world_) world_->SceneChanged();
}

Node* Node::Find(const std::string& path) {
    Node* n = this;
    size_t start = 0;
    // An empty path, doubled or trailing slashes and "." all stay on the current node, so "Arm/"
    // finds the same node as "Arm". The first failed segment sets n to null and ends the walk.
    while (n && start <= path.size()) {
        size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!segment.empty() && segment != ".") {
            Node* next = nullptr;
            if (segment[0] == '#') {
                // "#2" is the third child; a segment that is no index names no node.
                size_t index = 0;
                const char* digits = segment.data() + 1;
                const char* end = segment.data() + segment.size();
                auto [stop, error] = std::from_chars(digits, end, index);
                // The whole rest of the segment must be digits: "#" alone fails to parse and "#2x"
                // stops early, so both find nothing.
                if (error == std::errc() && stop == end && index < n->children_.size())
                    next = n->children_[index].get();
            } else {
                for (auto& c : n->children_)
                    if (c->name_ == segment) {
                        // Among siblings with the same name the first in order wins, with no
                        // return to the others if a later segment fails.
                        next = c.get();
                        break;
                    }
            }
            n = next;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return n;
}

Node* Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    child->parent_ = this;
    child->world_ = world_;
    children_.push_back(std::move(child));
    return raw;
}

void Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    // Marked stale because any placement cached while it stood alone ignores the new parent.
    child->MarkPlacementChanged();
    child->SetWorldRecursive(world_);
    children_.push_back(std::move(child));
}

std::unique_ptr<Node> Node::TakeChild(size_t index) {
    if (index >= children_.size()) return nullptr;
    std::unique_ptr<Node> child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<long>(index));
    child->parent_ = nullptr;
    child->MarkPlacementChanged();
    return child;
}

// Activation --------------------------------------------------------------------------------

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    bool after = ActiveInHierarchy();
    // Under an inactive ancestor the flag is stored but the effective state stays false, so the
    // world is not told.
    if (world_ && before != after) world_->OnActivationChanged(*this, after);
}

// Placement ---------------------------------------------------------------------------------

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    // Z, then X, then Y, the usual order for a y-up world.
    glm::vec3 r = glm::radians(degrees);
    localRotation_ = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                     glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    MarkPlacementChanged();
}

glm::vec3 Node::LocalEulerAngles() const {
    glm::mat3 m = glm::mat3_cast(localRotation_);
    // Inverse of Y * X * Z.
    float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    // m[2][1] is -sin(x). Near 90 degrees either way, cos(x) almost vanishes and the terms for y
    // and z carry no usable angle. There y and z turn about the same axis, so z is set to 0 and y
    // takes the whole turn: x = 90, y = 30, z = 10 reads back as 90, 20, 0.
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

glm::mat4 Node::LocalMatrix() const {
    // Scale applies first, then rotation, then translation, so the local position is not affected
    // by the node's own scale.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Node::MarkPlacementChanged() {
    // A stale node's subtree is stale already.
    if (placementStale_) return;
    placementStale_ = true;
    for (auto& c : children_)
        c->MarkPlacementChanged();
}

const Node::WorldPlacement& Node::Placed() const {
    if (!placementStale_) return *worldPlacement_;
    if (!worldPlacement_) worldPlacement_ = std::make_unique<WorldPlacement>();
    WorldPlacement& placed = *worldPlacement_;
    if (parent_) {
        // The recursion stops at the first ancestor that is still current. The reference stays
        // valid because each placement lives in its own heap block.
        const WorldPlacement& parent = parent_->Placed();
        placed.matrix = parent.matrix * LocalMatrix();
        placed.rotation = parent.rotation * localRotation_;
        // Multiplied per axis without regard to rotation: a parent scale of (2, 1, 1) and a local
        // one of (1, 3, 1) give (2, 3, 1). With rotated, unevenly scaled parents only the matrix
        // holds the exact result.
        placed.scale = parent.scale * localScale_;
    } else {
        placed.matrix = LocalMatrix();
        placed.rotation = localRotation_;
        placed.scale = localScale_;
    }
    placementStale_ = false;
    return placed;
}

const glm::mat4& Node::LocalToWorld() const {
    return Placed().matrix;
}

glm::vec3 Node::Position() const {
    // Needs just the parent's matrix, so asking for the position leaves this node's own cache as
    // it is.
    return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Node::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f))
                             : world);
}

const glm::quat& Node::Rotation() const {
    return Placed().rotation;
}

void Node::SetRotation(const glm::quat& world) {
    // Undoes the parent's turn first: with the parent at 90 degrees about y, a world rotation of
    // 90 about y stores no local rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

const glm::vec3& Node::LossyScale() const {
    return Placed().scale;
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Node::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - Position();
    // A target at the node's own position gives no direction, and normalizing it would divide by
    // zero; the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // An up vector within about 2.6 degrees of the view line cannot fix the roll, so the z axis
    // stands in. The left-handed form turns +z to the target, matching Forward().
    glm::vec3 u = std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f ? glm::vec3(0, 0, 1) : up;
    SetRotation(glm::quatLookAtLH(dir, u));
}

} // namespace Engine
