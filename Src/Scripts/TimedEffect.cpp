#include "Src/Scripts/TimedEffect.h"

#include "Engine/FieldIO.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"

namespace Velmora {

void TimedEffect::Fields(Engine::FieldIO& io) {
    io("lifetime", lifetime);
    io("endScale", endScale);
}

void TimedEffect::Start() {
    Engine::Node* node = GetNode();
    Engine::Tweens::Scale(node, node->LocalScale() * endScale, lifetime).SetEase(Engine::Ease::OutQuad);
    // Each fade belongs to its picture, so it stops with it.
    for (Engine::SpriteRenderer* picture : node->GetComponentsInChildren<Engine::SpriteRenderer>())
        Engine::Tweens::FadeTo(
            picture, [picture] { return picture->color.a; }, [picture](float a) { picture->color.a = a; },
            0.0f, lifetime)
            .SetEase(Engine::Ease::InQuad);
    // Owned by this component: destroyed with the level, the removal is dropped with it.
    InvokeCallback(lifetime, [node] { node->GetWorld()->Destroy(node); });
}

} // namespace Velmora
