#include "Src/Scripts/Menus/CanvasOrientation.h"

#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Canvas.h"

#include <algorithm>

namespace Velmora {

void CanvasOrientation::Fields(Engine::FieldIO& io) {
    io("portraitMatch", portraitMatch);
    io("landscapeMatch", landscapeMatch);
}

void CanvasOrientation::Apply() {
    auto* canvas = GetNode()->GetComponent<Engine::Canvas>();
    if (!canvas || canvas->referenceResolution.y <= 0) return;
    // Wider than the reference screen (a squat phone, a tablet, a landscape window): scaled by
    // the height, so the whole reference layout still fits and the areas keep their places.
    const float aspect = static_cast<float>(Engine::Screen::Width()) / std::max(1, Engine::Screen::Height());
    const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
    canvas->matchWidthOrHeight = aspect > reference ? landscapeMatch : portraitMatch;
}

} // namespace Velmora
