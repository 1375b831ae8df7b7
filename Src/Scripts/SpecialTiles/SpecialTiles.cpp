/*
 * Serves two roles with one class: a template that a touched tile holds, and the effect node made
 * from it. On the template, Call leads to Selected, which instantiates tileObject under the board.
 * On the effect, the derived kind's Start calls DoMove, which flies two arrows and then destroys
 * the effect, or DoRed, which burns a fuse and ends in Blast. Blast takes tiles off the map and
 * then lets the player check for the end.
 */
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

namespace {
const Engine::Color FuseRed{1, 0, 0, 1};
// The explosion's flash: it grows and fades out, then the effect node just waits for the level's end.
constexpr float FlashSeconds = 0.6f;
constexpr float FlashGrowth = 1.4f;

// Grows from the current local scale, so 0.5 ends at 0.7. Each fade is owned by its picture, which
// its lambdas hold as a plain pointer, so fade and picture must end together.
void Flash(Engine::Node& fx) {
    Engine::Tweens::Scale(&fx, fx.LocalScale() * FlashGrowth, FlashSeconds);
    for (auto* picture : fx.GetComponentsInChildren<Engine::SpriteRenderer>()) {
        Engine::Tweens::FadeTo(
            picture, [picture] { return picture->color.a; }, [picture](float a) { picture->color.a = a; },
            0.0f, FlashSeconds);
    }
}
} // namespace

void SpecialTiles::Fields(Engine::FieldIO& io) {
    io("tileSprite", tileSprite);
    io("fx", fx);
    io("tileObject", tileObject);
}

void SpecialTiles::Call(Engine::Node* node) {
    Selected(node);
}

// Runs on the template, which may have no node of its own; the error then names the type instead.
void SpecialTiles::Selected(Engine::Node* node) {
    Engine::World* world = Engine::World::Current();
    if (!node || !world) return;
    if (!tileObject) {
        Engine::Log::Error("special tile has no effect template", GetNode() ? GetNode()->Name() : TypeName());
        return;
    }
    Engine::Node* board = GAME && GAME->map ? GAME->map->GetNode() : nullptr;
    Engine::Node* effect = world->Instantiate(*tileObject, board, node->Position(), glm::quat(1, 0, 0, 0));
    if (effect) effect->SetPosition(effect->Position() + glm::vec3(0, RaiseY, 0));
}

// Both targets are offsets from where the arrows are now: with a direction of 14 along x, arrows
// at x = 2 end at 16 and -12. Only the second arrow's tween removes the effect, so both need the
// same duration.
void SpecialTiles::DoMove(Engine::Node* first, Engine::Node* second, float duration, glm::vec3 direction) {
    Engine::World* world = GetWorld();
    if (!first || !second) {
        Engine::Log::Error("special tile is missing an arrow", GetNode()->Name());
        if (world) world->Destroy(GetNode());
        return;
    }
    Engine::Tweens::Move(first, first->Position() + direction, duration);
    Engine::Node* effect = GetNode();
    Engine::Tweens::Move(second, second->Position() - direction, duration).OnComplete([world, effect] {
        // The arrow tween ends silently if the effect goes first, so effect is alive here.
        world->Destroy(effect);
    });
}

void SpecialTiles::DoRed(Engine::MeshRenderer* renderer, Engine::Node* toDestroy) {
    // The fuse may outlast this component or the bomb node, so both are held as Refs and looked up
    // again when it ends.
    Engine::Ref<SpecialTiles> self(this);
    Engine::Ref<Engine::Node> target(toDestroy);
    auto blast = [self, target] {
        if (self) self->Blast(target.Get());
    };
    // Without a material to colour, the bomb still goes off after the same fuse time.
    if (!renderer || renderer->materials.empty()) {
        Engine::Log::Error("bomb has no mesh material to redden", GetNode()->Name());
        InvokeCallback(FuseSeconds, blast);
        return;
    }
    // The blast hangs on this tween completing: if it is stopped without completing, as Retire
    // does, nothing blows up.
    Engine::Tweens::ColorTo(
        renderer, [renderer] { return renderer->materials[0].color; },
        [renderer](const Engine::Color& c) { renderer->materials[0].color = c; }, FuseRed, FuseSeconds)
        .OnComplete(blast);
}

void SpecialTiles::Blast(Engine::Node* toDestroy) {
    Engine::World* world = GetWorld();
    if (fx) {
        fx->SetActive(true);
        Flash(*fx);
    }
    if (toDestroy) world->Destroy(toDestroy);

    const glm::vec3 center = GetNode()->Position();
    // Placements as they are now, not as the last physics step saw them.
    Engine::Physics::SyncTransforms();
    Map* map = GAME ? GAME->map.Get() : nullptr;
    // The sphere selects by collider, the height test by node position. A bomb touched at y = 1.0
    // has its centre at 1.2, so tiles at 1.0 go, while those at 0.6 or 1.8 stay.
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(center, BlastRadius)) {
        Engine::Node* node = collider->GetNode();
        auto* mahjong = node->GetComponent<Mahjong>();
        const float y = node->Position().y;
        if (!mahjong || y <= center.y - BlastHalfHeight || y >= center.y + BlastHalfHeight) continue;
        // Off the map before its node is destroyed, so the end check after the loop comes once all
        // caught tiles have left the board.
        if (map) map->RemoveMahjong(mahjong);
        world->Destroy(node);
    }
    // The blast may have taken the last tiles the places were waiting for.
    if (PLAYER) PLAYER->CheckEnd();
}

} // namespace Velmora
