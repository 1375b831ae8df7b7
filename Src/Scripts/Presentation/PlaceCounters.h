#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Node;
}

namespace Velmora {

// A small "n/3" badge over each place that waits with one or two tiles, on a screen canvas, so
// the player sees how far each stack is from merging. Badges are made once per place.
class PlaceCounters : public VLBehaviour {
    ENGINE_COMPONENT(PlaceCounters)
public:
    // Reference pixels.
    glm::vec2 badgeSize{130.0f, 66.0f};
    float fontSize = 42.0f;

    void Fields(Engine::FieldIO& io) override;
    void LateUpdate() override;

    // The badge of place i while shown, else none (tests).
    Engine::Node* BadgeOf(size_t i) const;

private:
    Engine::Node* Badge(size_t i);
    std::vector<Engine::Ref<Engine::Node>> badges_;
};

} // namespace Velmora
