#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Engine {
class Image;
}

namespace Velmora {

class Monster;

// A collection entry whose picture is set in the scene: drawn in full once its dinosaur kind
// has been met, as a faint black silhouette before. Redrawn each time it is enabled.
class MonsterDex : public VLBehaviour {
    ENGINE_COMPONENT(MonsterDex)
public:
    Engine::Ref<Engine::Image> image;
    // The kind this entry stands for (a dinosaur template).
    Engine::Ref<Monster> monster;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;

    // Whether the kind's met flag is set.
    static bool IsMet(const Monster& monster);
    // Opaque white (the picture's own colours) when met, black at 30 % opacity otherwise; the
    // image's shadow follows the flag when the entry has one.
    static void Show(Engine::Image& image, bool met, bool hasShadow);

private:
    bool _hasShadow = false;
};

} // namespace Velmora
