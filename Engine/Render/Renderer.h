#pragma once
#include "Engine/Color.h"
#include "Engine/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

class Sprite;

// A surface colour of a drawn object. Materials are per renderer (changing one never changes
// another object's look).
struct Material {
    Color color = Color::White();
    void Fields(FieldIO& io);
};

// Base of things drawn in the 3D view; materials in slot order.
class Renderer : public Component {
public:
    std::vector<Material> materials;
    int sortingOrder = 0;
    bool visible = true;

    void Fields(FieldIO& io) override;
};

// A box-shaped block (a tile): material 0 is the body, material 1 the top rim.
class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    void Fields(FieldIO& io) override;
};

// A picture in the 3D view, lying in its node's x–y plane (rotate the node to lay it flat).
// size is in world units; the sprite keeps its aspect within it.
class SpriteRenderer final : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    glm::vec2 size{1.0f};
    // Turned to face the camera when drawn (standing figures), instead of lying in the plane.
    bool billboard = false;
    // Mirrored left to right (a figure facing the other way).
    bool flipX = false;
    void Fields(FieldIO& io) override;
};

} // namespace Engine
