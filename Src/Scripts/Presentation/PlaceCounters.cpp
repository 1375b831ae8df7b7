/*
 * While tiles can still join a stack, reads what stands on each of the player's places and floats
 * a count badge over those still waiting. LateUpdate drives it: it turns a point above the stack
 * into canvas coordinates and takes the badge from a pool that grows on demand. Place i and badge
 * i share their index, so badges are hidden, not removed, when a place stops waiting.
 */
#include "Src/Scripts/Presentation/PlaceCounters.h"

#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/GameTexts.h"

namespace Velmora {

namespace {
// Where a badge floats: above the back of the stack's top tile (world units).
constexpr float TileStep = 0.4f, AboveTop = 0.55f, Back = 0.55f;
} // namespace

void PlaceCounters::Fields(Engine::FieldIO& io) {
    io("badgeSize", badgeSize);
    io("fontSize", fontSize);
}

// Fills the pool up to i: a first request for index 2 makes badges 0, 1 and 2, all inactive.
// badgeSize and fontSize are read only here, so a later change does not reach badges already made.
Engine::Node* PlaceCounters::Badge(size_t i) {
    while (badges_.size() <= i) {
        Engine::World* world = GetWorld();
        Engine::Node* badge = world->CreateNode("Count" + std::to_string(badges_.size()), GetNode());
        badge->AddComponent<Engine::RectTransform>()->sizeDelta = badgeSize;
        auto* back = badge->AddComponent<Engine::Image>();
        back->color = Engine::Color{0.12f, 0.2f, 0.35f, 0.85f};
        Engine::Node* label = world->CreateNode("Text", badge);
        label->AddComponent<Engine::RectTransform>()->Stretch();
        label->AddComponent<Engine::Text>()->fontSize = fontSize;
        badge->SetActive(false);
        badges_.emplace_back(badge);
    }
    return badges_[i].Get();
}

void PlaceCounters::LateUpdate() {
    Engine::Camera* camera = CAM && CAM->vlCamera ? CAM->vlCamera.Get() : nullptr;
    // Only while tiles can still join a stack: the battle shows its own marks.
    const bool playing =
        camera && PLAYER && GAME && GAME->state() == States::Playing && !PLAYER->TilePhaseEnded();
    const size_t places = PLAYER ? PLAYER->places.size() : 0;
    auto* own = GetNode()->GetComponent<Engine::RectTransform>();
    // Runs past the places when there are more badges, so leftovers are hidden if the list shrinks
    // or the player is gone.
    for (size_t i = 0; i < std::max(places, badges_.size()); ++i) {
        Engine::Node* place = i < places ? PLAYER->places[i].Get() : nullptr;
        // Relies on an empty content not waiting: without a camera or a place the loop must stop
        // at the next test, as the steps after it use both.
        const PlaceContent content = playing && place ? ReadPlace(*place) : PlaceContent{};
        if (!content.Waiting()) {
            if (i < badges_.size() && badges_[i]) badges_[i]->SetActive(false);
            continue;
        }
        const int tiles = content.tiles;
        // One tile puts the point 0.55 above the place, two put it at 0.4 + 0.55 = 0.95.
        const glm::vec3 top =
            place->Position() + glm::vec3(0, TileStep * static_cast<float>(tiles - 1) + AboveTop, Back);
        const glm::vec3 screen = camera->WorldToScreenPoint(top);
        Engine::Node* badge = Badge(i);
        badge->SetActive(screen.z > 0);
        if (screen.z <= 0 || !own) continue;
        // Screen pixels are brought into this node's own space, then counted from the centre of
        // its rect.
        const glm::vec4 local = glm::inverse(own->WorldMatrix()) * glm::vec4(screen.x, screen.y, 0, 1);
        badge->GetComponent<Engine::RectTransform>()->anchoredPosition =
            glm::vec2(local) - own->LocalRect().Center();
        badge->Child(0)->GetComponent<Engine::Text>()->text =
            GameTexts::Get("StackCount", {std::to_string(tiles)});
    }
}

Engine::Node* PlaceCounters::BadgeOf(size_t i) const {
    return i < badges_.size() && badges_[i] && badges_[i]->ActiveInHierarchy() ? badges_[i].Get() : nullptr;
}

} // namespace Velmora
