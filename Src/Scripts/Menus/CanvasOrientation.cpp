#include "Src/Scripts/Menus/CanvasOrientation.h"

#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Canvas.h"

namespace Velmora {

void CanvasOrientation::Fields(Engine::FieldIO& io) {
    io("portraitMatch", portraitMatch);
    io("landscapeMatch", landscapeMatch);
}

void CanvasOrientation::Apply() {
    if (auto* canvas = GetNode()->GetComponent<Engine::Canvas>())
        canvas->matchWidthOrHeight =
            Engine::Screen::Width() > Engine::Screen::Height() ? landscapeMatch : portraitMatch;
}

} // namespace Velmora
