#pragma once
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"

#include <string>
#include <vector>

// Scene node helpers. The look-ups log "<node> do not have object <name>" when they find nothing and
// `assert` is true.
class VlNodeExtensions {
public:
    // First descendant named n, depth first in child order (a child before its own children).
    static Engine::Node* GetChildNodeByNameRec(Engine::Node& that, const std::string& n, bool assert = true);
    // Every descendant named n; the children of a match are not searched.
    static std::vector<Engine::Node*> GetChildNodesByNameRec(Engine::Node& that, const std::string& n,
                                                             bool assert = true);
    static Engine::Node* GetChildNodeByName(Engine::Node& that, const std::string& n, bool assert = true);
    // First direct child whose name starts with n.
    static Engine::Node* GetChildNodeByNameStart(Engine::Node& that, const std::string& n,
                                                 bool assert = true);
    // Logs the missing-object error when assert is set and t is null.
    static void AssertObject(const Engine::Node& that, const void* t, const std::string& n, bool assert);

    // A new empty child named n that keeps the world placement of a fresh node (world origin, no rotation,
    // unit scale).
    static Engine::Node* AddNode(Engine::Node& that, const std::string& n);
    // A new child named n with an on-screen rectangle of size (x, y), at local position 0 and local scale 1.
    static Engine::Node* AddUiNode(Engine::Node& that, const std::string& n, float x = 100, float y = 100);
    // The layer of that and of every node below it.
    static void SetLayerRec(Engine::Node& that, int layer);
    // Every material slot of every renderer on that and on its active descendants gets mat.
    static void ChangeAllMaterial(Engine::Node& that, const Engine::Material& mat);
    // Tweens the opacity of every image and text on that and on its active descendants to fade over time
    // seconds, completing any tween already running on each first.
    static void FadeAll(Engine::Node& that, float fade, float time);
};
