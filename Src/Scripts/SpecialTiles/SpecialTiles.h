#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>
#include <memory>

namespace Engine {
class MeshRenderer;
class Sprite;
} // namespace Engine

namespace Velmora {

// Base of the special tile kinds. A board tile holding one of these templates shows its picture;
// touching it creates the template's effect node, whose own before-first-frame step (in each
// kind) starts the effect: a bomb's blast or a pair of arrows.
class SpecialTiles : public VLBehaviour {
    ENGINE_COMPONENT(SpecialTiles)
public:
    std::shared_ptr<Engine::Sprite> tileSprite;
    // Shown when a bomb goes off.
    Engine::Ref<Engine::Node> fx;
    // The effect node created when a tile holding this template is touched.
    Engine::Ref<Engine::Node> tileObject;

    void Fields(Engine::FieldIO& io) override;

    // Called on the template held by the touched tile, with the tile's node.
    void Call(Engine::Node* node);

    // Flies first along direction and second against it over duration seconds; the effect node
    // goes when the second arrives.
    virtual void DoMove(Engine::Node* first, Engine::Node* second, float duration, glm::vec3 direction);
    // Creates the effect node 0.2 above the node, unrotated, under the current board: whatever
    // the effect does ends with the board.
    virtual void Selected(Engine::Node* node);
    // Reddens material 0 of renderer over 1 s, then blows up: fx on, toDestroy gone, and every
    // tile within 1 unit on the effect's own layer removed from the board.
    virtual void DoRed(Engine::MeshRenderer* renderer, Engine::Node* toDestroy);

    static constexpr float RaiseY = 0.2f;
    static constexpr float FuseSeconds = 1.0f;
    static constexpr float BlastRadius = 1.0f;
    // Half the height of the layer a blast clears (strict on both sides).
    static constexpr float BlastHalfHeight = 0.5f;
    static constexpr float EffectScale = 0.3f;
    static constexpr float FlightDistance = 14.0f;

private:
    void Blast(Engine::Node* toDestroy);
};

} // namespace Velmora
