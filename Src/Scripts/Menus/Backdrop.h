#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <cstdint>

namespace Engine {
class Node;
}

namespace Velmora {

enum class States : int32_t;

// The picture behind the board: the home landscape on the home screen, the calmer play
// backdrop in every other state. Follows the game's state changes.
class Backdrop : public VLBehaviour {
    ENGINE_COMPONENT(Backdrop)
public:
    Engine::Ref<Engine::Node> home;
    Engine::Ref<Engine::Node> play;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;

    void Show(States state);
};

} // namespace Velmora
