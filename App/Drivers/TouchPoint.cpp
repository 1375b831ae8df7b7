/*
 * Looks for a touchable spot by projecting points of the tile button's rectangle through the game
 * camera and asking the touch input which button lies under each. The first point that answers
 * with the tile's own button is returned, so a covered tile yields none.
 */
#include "App/Drivers/TouchPoint.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"

namespace Velmora::App {

std::optional<glm::vec2> TouchPoint(Engine::World& world, const Mahjong& tile) {
    Engine::Camera* camera = VLBehaviour::CAM ? VLBehaviour::CAM->vlCamera.Get() : nullptr;
    if (!camera || !tile.bSelect) return std::nullopt;
    auto* rect = tile.bSelect->GetNode()->GetComponent<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    auto& input = Engine::TouchInput::Of(world);
    const auto corners = rect->WorldCorners();
    // Corner 0 is the origin and the two edges span the face, so (0.5, 0.8) lies halfway across
    // and four fifths along it.
    const glm::vec3 origin = corners[0], across = corners[3] - corners[0], along = corners[1] - corners[0];
    for (glm::vec2 at :
         {glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, 0.8f), glm::vec2(0.5f, 0.2f), glm::vec2(0.2f, 0.5f),
          glm::vec2(0.8f, 0.5f), glm::vec2(0.5f, 0.9f), glm::vec2(0.2f, 0.85f), glm::vec2(0.8f, 0.85f)}) {
        const glm::vec2 point(camera->WorldToScreenPoint(origin + across * at.x + along * at.y));
        if (input.ButtonAt(point) == tile.bSelect.Get()) return point;
    }
    return std::nullopt;
}

} // namespace Velmora::App
