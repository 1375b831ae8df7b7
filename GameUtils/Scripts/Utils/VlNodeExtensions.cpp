/*
 * Searches, extends and edits scene node trees. The look-ups walk children by index and hand their
 * result to AssertObject, which can log a miss but does not alter what is returned, so callers
 * must still expect null or an empty list. Node creation rests on AddNode, which cancels the
 * parent's world transform. The material and fade helpers gather components from the subtree and
 * apply the same change to each.
 */
#include "GameUtils/Scripts/Utils/VlNodeExtensions.h"

#include "Engine/Log.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Utils/VlRendererExtensions.h"

#include <glm/gtx/matrix_decompose.hpp>

namespace {

Engine::Node* FindFirst(Engine::Node& parent, const std::string& n) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        Engine::Node* child = parent.Child(i);
        if (child->Name() == n) return child;
        // The child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct child further on.
        if (Engine::Node* found = FindFirst(*child, n)) return found;
    }
    return nullptr;
}

void CollectAll(Engine::Node& parent, const std::string& n, std::vector<Engine::Node*>& found) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        Engine::Node* child = parent.Child(i);
        if (child->Name() == n)
            found.push_back(child);
        else
            CollectAll(*child, n, found);
    }
}

// Any graphic with a colour: fades its alpha, after completing what was already running on it.
template <class Graphic> void Fade(Graphic* graphic, float fade, float time) {
    // Finishing the old tween first keeps two fades from writing the same alpha, and the new one
    // starts from the old one's end value.
    Engine::Tweens::Kill(graphic, true);
    // Both lambdas capture the raw pointer, so the graphic has to stay alive for as long as the
    // tween calls them.
    Engine::Tweens::FadeTo(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, fade,
        time);
}

} // namespace

Engine::Node* VlNodeExtensions::GetChildNodeByNameRec(Engine::Node& that, const std::string& n, bool assert) {
    Engine::Node* found = FindFirst(that, n);
    AssertObject(that, found, n, assert);
    return found;
}

std::vector<Engine::Node*> VlNodeExtensions::GetChildNodesByNameRec(Engine::Node& that, const std::string& n,
                                                                    bool assert) {
    std::vector<Engine::Node*> found;
    CollectAll(that, n, found);
    // Calling front() on an empty vector is undefined, hence the test; AssertObject only needs to
    // know whether there was a match.
    AssertObject(that, found.empty() ? nullptr : found.front(), n, assert);
    return found;
}

Engine::Node* VlNodeExtensions::GetChildNodeByName(Engine::Node& that, const std::string& n, bool assert) {
    Engine::Node* found = nullptr;
    for (std::size_t i = 0; i < that.ChildCount() && !found; ++i)
        if (that.Child(i)->Name() == n) found = that.Child(i);
    AssertObject(that, found, n, assert);
    return found;
}

Engine::Node* VlNodeExtensions::GetChildNodeByNameStart(Engine::Node& that, const std::string& n,
                                                        bool assert) {
    Engine::Node* found = nullptr;
    for (std::size_t i = 0; i < that.ChildCount() && !found; ++i)
        if (that.Child(i)->Name().starts_with(n)) found = that.Child(i);
    AssertObject(that, found, n, assert);
    return found;
}

void VlNodeExtensions::AssertObject(const Engine::Node& that, const void* t, const std::string& n,
                                    bool assert) {
    // The pointer is compared with null and not dereferenced, which is why a const void* is enough
    // for a result of any type.
    if (assert && t == nullptr)
        Engine::Log::Error(that.Name() + " do not have object " + n, "VlNodeExtensions");
}

Engine::Node* VlNodeExtensions::AddNode(Engine::Node& that, const std::string& n) {
    Engine::Node* node = that.CreateChild(n);
    // The local placement that puts the node back at the world origin under this parent.
    glm::vec3 scale, position, skew;
    glm::quat rotation;
    // decompose insists on outputs for skew and perspective; only position, rotation and scale are
    // applied below.
    glm::vec4 perspective;
    // A parent scaled to zero has no inverse; the node then stays at the parent's origin.
    if (!glm::decompose(glm::inverse(that.LocalToWorld()), scale, rotation, position, skew, perspective))
        return node;
    // Under an unrotated parent at (10, 0, 0) with scale 2, the inverse gives position (-5, 0, 0)
    // and scale 0.5, so the node lands at 2 * -5 + 10 = 0 with a world scale of 1.
    node->SetLocalPosition(position);
    node->SetLocalRotation(rotation);
    node->SetLocalScale(scale);
    return node;
}

Engine::Node* VlNodeExtensions::AddUiNode(Engine::Node& that, const std::string& n, float x, float y) {
    Engine::Node* node = AddNode(that, n);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    // AddNode chose a position and scale that cancel the parent's; overwriting them makes the node
    // sit on its parent and share its scale.
    node->SetLocalPosition(glm::vec3(0.0f));
    node->SetLocalScale(glm::vec3(1.0f));
    rect->sizeDelta = {x, y};
    return node;
}

void VlNodeExtensions::SetLayerRec(Engine::Node& that, int layer) {
    that.SetLayer(layer);
    for (std::size_t i = 0; i < that.ChildCount(); ++i)
        SetLayerRec(*that.Child(i), layer);
}

void VlNodeExtensions::ChangeAllMaterial(Engine::Node& that, const Engine::Material& mat) {
    for (Engine::Renderer* renderer : that.GetComponentsInChildren<Engine::Renderer>())
        VlRendererExtensions::ChangeAllMaterial(*renderer, mat);
}

void VlNodeExtensions::FadeAll(Engine::Node& that, float fade, float time) {
    for (Engine::Image* image : that.GetComponentsInChildren<Engine::Image>())
        Fade(image, fade, time);
    for (Engine::Text* text : that.GetComponentsInChildren<Engine::Text>())
        Fade(text, fade, time);
}
