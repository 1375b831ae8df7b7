/*
 * Passes each public field of Image and Text to a FieldIO under the field's own name, so renaming
 * a string here changes the key that data must use.
 */
#include "Engine/FieldIO.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Engine {

void Image::Fields(FieldIO& io) {
    io("sprite", sprite);
    io("color", color);
    io("preserveAspect", preserveAspect);
    io("shadow", shadow);
    io("shadowOffset", shadowOffset);
    io("shadowColor", shadowColor);
}

void Text::Fields(FieldIO& io) {
    io("text", text);
    io("font", font);
    io("fontSize", fontSize);
    io("color", color);
    io("alignment", alignment);
    io("outline", outline);
}

} // namespace Engine
