#pragma once
#include "Engine/Physics/RepeatedBoxCast.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <memory>

namespace Engine {
struct RaycastHit;
class World;
class Button;
class MeshRenderer;
class SpriteRenderer;
class Sprite;
class UprightConstraint;
} // namespace Engine

namespace Velmora {

class Monster;
class SpecialTiles;

// One tile of the board: hides a dinosaur kind (or carries a special tile), starts locked and
// unlocks for good the first physics step in which nothing lies on it.
class Mahjong : public VLBehaviour {
    ENGINE_COMPONENT(Mahjong)
public:
    Engine::Ref<Engine::Button> bSelect;
    Engine::Ref<Monster> monster;
    Engine::Ref<SpecialTiles> tile;
    bool isSelected = false;
    bool isLock = true;
    bool isLegendary = false;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    // Caught by an arrow: no longer tests whether it is covered.
    bool dead = false;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
    void FixedUpdate() override;

    // Shows the special tile's picture, else the dinosaur's icon.
    void Init();
    void Lock();
    void Unlock();
    // The cover test: the first collider over the tile, found by sweeping its block upwards.
    bool CoverHit(Engine::RaycastHit& hit) const;
    // Whether a touch takes the tile now: free, and the level in play.
    bool Touchable() const;
    // The focus (keys, a pad) goes over the tiles a touch would take and the other buttons.
    static void OfferFocus(Engine::World& world);
    // The picture the tile shows: the identity that alike tiles share.
    std::shared_ptr<Engine::Sprite> Picture() const;

    // Half-extents of the upward cover sweep, in the tile's own axes, and how far below the
    // tile's centre it starts.
    static constexpr glm::vec3 CoverHalfExtents{0.33f, 0.25f, 0.52f};
    static constexpr float CoverStartBelow = 0.1f;

private:
    void OnSelect();
    glm::vec3 CoverStart() const;
    // What keeps the picture upright on the screen, if the tile has one.
    Engine::UprightConstraint* Upright() const;

    Engine::Ref<Engine::MeshRenderer> _mesh;
    Engine::RepeatedBoxCast _cover;
};

} // namespace Velmora
