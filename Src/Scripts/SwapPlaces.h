#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <vector>

namespace Engine {
class Button;
}

namespace Velmora {

// The swap control between two neighbouring places: a press exchanges everything standing on
// the left place with everything on the right one, whole stacks in their order.
class SwapPlaces : public VLBehaviour {
    ENGINE_COMPONENT(SwapPlaces)
public:
    // Seconds of each of the two waits around the exchange (game clock).
    static constexpr float WaitSeconds = 0.2f;

    Engine::Ref<Engine::Node> placeL;
    Engine::Ref<Engine::Node> placeR;
    Engine::Ref<Engine::Button> bSwap;
    // Nodes standing on each place when the button was pressed.
    std::vector<Engine::Ref<Engine::Node>> leftChilds;
    std::vector<Engine::Ref<Engine::Node>> rightChilds;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
    // Hiding the control mid-press drops the collected nodes with the pending wait.
    void OnDisable() override;

    void Swap();
    // 0.2 s, then the exchange (interactible) or the button pressable again.
    void Wait(bool interactible);
    // Pressed, its exchange still to come.
    bool Pending() const { return _pending; }
    // Pressed while the places were still moving: its exchange starts once they have settled.
    bool Queued() const { return _queued; }

private:
    void OnPress();
    // Collects both stacks and starts the first wait.
    void Begin();

    bool _pending = false;
    bool _queued = false;
};

} // namespace Velmora
