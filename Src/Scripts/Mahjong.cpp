#include "Src/Scripts/Mahjong.h"

#include "Engine/Animation/UprightConstraint.h"
#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Input/FocusNavigation.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

#include <limits>

namespace Velmora {

namespace {
const Engine::Color LockTint{1.0f, 0.85f, 0.7f, 1.0f};
// A covered tile's picture is dimmed as well, so locked and free tiles part at a glance.
const Engine::Color LockedPicture{0.45f, 0.42f, 0.4f, 0.7f};
} // namespace

void Mahjong::Fields(Engine::FieldIO& io) {
    io("bSelect", bSelect);
    io("monster", monster);
    io("tile", tile);
    io("isSelected", isSelected);
    io("isLock", isLock);
    io("isLegendary", isLegendary);
    io("spriteRenderer", spriteRenderer);
    io("dead", dead);
}

void Mahjong::Start() {
    Engine::Node* node = GetNode();
    Engine::Camera* camera = CAM && CAM->vlCamera ? CAM->vlCamera.Get() : nullptr;
    if (auto* canvas = node->GetComponentInChildren<Engine::Canvas>(true)) canvas->SetWorldCamera(camera);
    _mesh = node->GetComponent<Engine::MeshRenderer>();
    spriteRenderer = node->GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (auto* upright = Upright()) upright->camera = camera;
    if (!_mesh || _mesh->materials.size() < 2)
        Engine::Log::Error("tile \"" + node->Name() + "\" needs a mesh with two materials for its lock tint");
    Lock();
    if (bSelect) bSelect->AddListener([this] { OnSelect(); });
}

std::shared_ptr<Engine::Sprite> Mahjong::Picture() const {
    return spriteRenderer ? spriteRenderer->sprite : nullptr;
}

void Mahjong::Init() {
    if (!spriteRenderer) return;
    if (tile)
        spriteRenderer->sprite = tile->tileSprite;
    else if (monster)
        spriteRenderer->sprite = monster->monsterIcon;
    // A dinosaur reads upright from any side; a special tile's picture points the way its effect
    // runs over the board, so it keeps the board's directions.
    if (auto* upright = Upright()) upright->SetEnabled(!tile);
}

Engine::UprightConstraint* Mahjong::Upright() const {
    return spriteRenderer ? spriteRenderer->GetNode()->GetComponent<Engine::UprightConstraint>() : nullptr;
}

void Mahjong::Lock() {
    isLock = true;
    if (isLegendary || !_mesh || _mesh->materials.size() < 2) return;
    _mesh->materials[1].color = LockTint;
    if (spriteRenderer) spriteRenderer->color = LockedPicture;
}

void Mahjong::Unlock() {
    isLock = false;
    if (isLegendary) return;
    if (_mesh && _mesh->materials.size() >= 2) _mesh->materials[1].color = Engine::Color::White();
    if (spriteRenderer) spriteRenderer->color = Engine::Color::White();
}

void Mahjong::FixedUpdate() {
    if (!isLock || isSelected || dead) return;
    // Cast again only when the tile or a collider within the sweep's reach moved since the last step.
    const Engine::Node* node = GetNode();
    if (!_cover.Hits(CoverStart(), CoverHalfExtents, node->Up(), node->Rotation())) Unlock();
}

glm::vec3 Mahjong::CoverStart() const {
    // Swept from a little below the centre: colliders overlapping the start do not count, and a
    // tile above that swells for a moment (a hint's pulse, a bonus choice) must still count.
    const Engine::Node* node = GetNode();
    return node->Position() - node->Up() * CoverStartBelow;
}

bool Mahjong::CoverHit(Engine::RaycastHit& hit) const {
    const Engine::Node* node = GetNode();
    return Engine::Physics::BoxCast(CoverStart(), CoverHalfExtents, node->Up(), hit, node->Rotation(),
                                    std::numeric_limits<float>::infinity());
}

bool Mahjong::Touchable() const {
    return !isLock && GAME && GAME->state() == States::Playing;
}

void Mahjong::OfferFocus(Engine::World& world) {
    Engine::FocusNavigation::Of(world).SetFilter([](const Engine::Button& button) {
        const Mahjong* tile = button.GetNode()->GetComponentInParent<Mahjong>();
        return !tile || tile->Touchable();
    });
}

void Mahjong::OnSelect() {
    // A covered tile, or a touch outside play, does nothing at all: no haptic, no sound. The
    // lock tint already tells the player why.
    if (!Touchable()) return;
    Feedback::LightImpact();
    if (tile && PLAYER) PLAYER->specialSelection = Player::SelectionSpecialTile;
    if (PLAYER) PLAYER->Select(this);
    Feedback::PlayEffectVaried("SelectCard");
}

} // namespace Velmora
