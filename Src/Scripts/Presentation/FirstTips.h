#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Node;
class Text;
} // namespace Engine

namespace Velmora {

// A one-line tip with an arrow, the first time a player meets a special tile, a swap control
// or the bonus bar; each is shown once per player (stored) and never again. One tip at a time.
class FirstTips : public VLBehaviour {
    ENGINE_COMPONENT(FirstTips)
public:
    // The bubble with its line; its arrow points down at the thing the tip is about.
    Engine::Ref<Engine::Node> bubble;
    Engine::Ref<Engine::Text> tTip;
    // Slides along the bubble's bottom edge to stay over the thing when the bubble is kept on screen.
    Engine::Ref<Engine::Node> arrow;
    // Seconds a tip stays.
    float showTime = 4.0f;
    // Reference pixels between the thing and the bubble's centre.
    float lift = 170.0f;

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
    void LateUpdate() override;

    // The key of the tip on screen, or empty.
    const std::string& Showing() const { return showing_; }

private:
    // Where on the screen (pixels) the thing of a tip is now, when it is there.
    std::optional<glm::vec2> Anchor(std::string_view key) const;
    void Place(const glm::vec2& screen);

    std::string showing_;
    float age_ = 0;
    // The stored flags, read once: the store is not read every frame.
    std::vector<std::string> seen_;
    bool read_ = false;
};

} // namespace Velmora
