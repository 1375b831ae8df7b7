#include "Src/Scripts/Monster.h"

#include "Engine/FieldIO.h"
#include "Engine/Random.h"
#include "Engine/Render/Texture.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"

namespace Velmora {

void Monster::Fields(Engine::FieldIO& io) {
    io("monsterIcon", monsterIcon);
    io("evolution", evolution);
    io("fxNew", fxNew);
    io("desiredScale", desiredScale);
    io("id", id);
    io("hp", hp);
    io("force", force);
    io("speed", speed);
    io("cooldownAttack", cooldownAttack);
    io("range", range);
    io("fxDie", fxDie);
    io("fxHit", fxHit);
    io("isEnemy", isEnemy);
}

std::string Monster::SaveKey(int id) { return "Save" + std::to_string(id); }

bool Monster::IsLegendaryId(int id) { return id == 56 || id == 57 || id == 58 || id == 97; }

void Monster::Start() {
    if (isEnemy || ADataManager::GetBool(SaveKey(id), false)) return;
    ADataManager::SetBool(SaveKey(id), true);
    if (!fxNew || !GAME || !GAME->map) return;
    glm::vec3 at = GetNode()->Position() + glm::vec3(0, 1, 0) + glm::vec3(0, 0, 1);
    Engine::Node* fx = GetWorld()->Instantiate(*fxNew, GAME->map->GetNode(), at, fxNew->LocalRotation());
    Engine::Ref<Engine::Node> effect(fx);
    InvokeCallback(2.0f, [this, effect] { KillNew(effect.Get()); });
}

void Monster::KillNew(Engine::Node* node) {
    if (node) GetWorld()->Destroy(node);
}

void Monster::Evoluate() {
    if (!evolution) return;
    Engine::Node* self = GetNode();
    Engine::World* world = GetWorld();
    Monster* evolved = world->Instantiate(*evolution, self->Parent(), self->Position(), self->Rotation());
    Engine::Node* node = evolved->GetNode();
    node->SetLocalScale(glm::vec3(0.001f));
    Engine::Tweens::Scale(node, evolved->desiredScale, 0.25f).SetEase(Engine::Ease::OutQuart);
    Feedback::PlayEffectVaried("Evolution");
    world->Destroy(self);
}

} // namespace Velmora
