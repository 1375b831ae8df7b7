#pragma once
#include "Engine/Color.h"
#include "Engine/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace Engine {

class Sprite;

// A picture filling its node's on-screen rectangle, tinted by color.
class Image final : public Component {
    ENGINE_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool preserveAspect = false;
    // A soft drop shadow under the picture (offset in reference pixels).
    bool shadow = false;
    glm::vec2 shadowOffset{6.0f, -6.0f};
    Color shadowColor{0, 0, 0, 0.35f};

    void Fields(FieldIO& io) override;
};

} // namespace Engine
