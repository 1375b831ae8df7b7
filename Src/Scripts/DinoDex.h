#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Engine {
class Image;
}

namespace Velmora {

class Monster;

// A collection entry that takes its own node's image and shows the kind's picture on it: in
// full once the kind has been met, as a faint black silhouette before. Redrawn each time it is
// enabled.
class DinoDex : public VLBehaviour {
    ENGINE_COMPONENT(DinoDex)
public:
    Engine::Ref<Engine::Image> image;
    // The kind this entry stands for (a dinosaur template).
    Engine::Ref<Monster> monster;

    void Fields(Engine::FieldIO& io) override;
    // Takes the node's image and puts the kind's picture on it.
    void Awake() override;
    void OnEnable() override;

private:
    bool _hasShadow = false;
};

} // namespace Velmora
