#include "Src/Scripts/Retire.h"

#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"

namespace Velmora {

void Retire(Engine::Node& node) {
    // Tweens belong to nodes and components (accessor tweens); none may call back into play.
    node.VisitSubtree(true, [](Engine::Node& n) {
        Engine::Tweens::Kill(&n, false);
        for (size_t i = 0; i < n.ComponentCount(); ++i)
            Engine::Tweens::Kill(n.ComponentAt(i), false);
        return true;
    });
    node.SetActive(false);
    if (Engine::World* world = node.GetWorld()) world->Destroy(&node);
}

} // namespace Velmora
