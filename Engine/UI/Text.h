#pragma once
#include "Engine/Color.h"
#include "Engine/Component.h"

#include <string>

namespace Engine {

enum class TextAlignment { Left, Center, Right };

// A line (or lines) of text drawn in its node's on-screen rectangle. A text too large for the
// rectangle shrinks, down to MinFitScale of its size, then wraps at the rectangle's width.
class Text final : public Component {
    ENGINE_COMPONENT(Text)
public:
    static constexpr float MinFitScale = 0.6f;

    std::string text;
    std::string font = "DejaVuSans-Bold";
    float fontSize = 48.0f; // reference pixels
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;
    bool outline = true;

    void Fields(FieldIO& io) override;
};

} // namespace Engine
