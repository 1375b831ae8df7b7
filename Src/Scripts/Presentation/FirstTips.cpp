/*
 * Shows short one-time hints during play, one bubble at a time, pointing at the thing each is
 * about. Every late update either follows the hint on show or looks for the first unseen one whose
 * target can be found. The same target lookup decides both whether a hint may start and whether it
 * may stay, so a hint goes away with its target. Seen hints are kept in the stored data and in a
 * list in memory.
 */
#include "Src/Scripts/Presentation/FirstTips.h"

#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/GameTexts.h"
#include "Src/Scripts/SwapPlaces.h"
#include "Src/Scripts/Utils/StoreKeys.h"

#include <algorithm>

namespace Velmora {

namespace {
struct Tip {
    std::string_view key;
    const char* text;
};
// In this order when several appear at once.
const Tip Tips[] = {{StoreKeys::TipSpecial, "TipSpecial"},
                    {StoreKeys::TipSwap, "TipSwap"},
                    {StoreKeys::TipBonus, "TipBonus"}};

// Corners 0 and 2 are diagonal opposites, so their average is the centre even when the rectangle
// is turned. Without a camera the corner coordinates are used as they are.
glm::vec2 Middle(const Engine::RectTransform& rt, const Engine::Camera* camera) {
    const auto c = rt.WorldCorners();
    const glm::vec3 mid = (c[0] + c[2]) * 0.5f;
    return camera ? glm::vec2(camera->WorldToScreenPoint(mid)) : glm::vec2(mid);
}
} // namespace

void FirstTips::Fields(Engine::FieldIO& io) {
    io("bubble", bubble);
    io("tTip", tTip);
    io("arrow", arrow);
    io("showTime", showTime);
    io("lift", lift);
}

void FirstTips::Start() {
    if (bubble) bubble->SetActive(false);
}

// Gives the screen point a hint should point at, or nothing when its target is absent, inactive or
// of no use now. A missing camera rules out the first two hints but not the bonus one, which reads
// its corners directly.
std::optional<glm::vec2> FirstTips::Anchor(std::string_view key) const {
    Engine::Camera* camera = CAM && CAM->vlCamera ? CAM->vlCamera.Get() : nullptr;
    if (key == StoreKeys::TipSpecial && camera && GAME && GAME->map) {
        for (const auto& tile : GAME->map->mahjongSpecials)
            if (tile && !tile->isLock && !tile->isSelected && tile->GetNode()->ActiveInHierarchy()) {
                const glm::vec3 p = camera->WorldToScreenPoint(tile->GetNode()->Position());
                // A point behind the camera still projects to screen coordinates, so depth is
                // checked and the next tile is tried.
                if (p.z > 0) return glm::vec2(p);
            }
    } else if (key == StoreKeys::TipSwap && camera && PLAYER) {
        // Only while a swap can still help: the places settled and tiles left to play.
        const bool useful =
            PLAYER->SwapAllowed() && !PLAYER->TilePhaseEnded() && GAME && GAME->map && GAME->map->TilesLeft();
        if (!useful) return std::nullopt;
        for (const auto& swap : PLAYER->swapPlaces)
            if (swap && swap->GetNode()->ActiveInHierarchy())
                if (auto* rt = swap->GetNode()->GetComponent<Engine::RectTransform>())
                    return Middle(*rt, camera);
    } else if (key == StoreKeys::TipBonus && GAME && GAME->menuGame) {
        Engine::Node* bar = GAME->menuGame->bannerBonuses.Get();
        if (bar && bar->ActiveInHierarchy())
            if (auto* rt = bar->GetComponent<Engine::RectTransform>()) {
                const auto c = rt->WorldCorners();
                // The bar's top edge.
                return glm::vec2((c[1].x + c[2].x) * 0.5f, std::min(c[1].y, c[2].y));
            }
    }
    return std::nullopt;
}

void FirstTips::Place(const glm::vec2& screen) {
    auto* own = GetNode()->GetComponent<Engine::RectTransform>();
    auto* rt = bubble ? bubble->GetComponent<Engine::RectTransform>() : nullptr;
    if (!own || !rt) return;
    // The screen point is taken into this node's own space, then measured from the centre of its
    // area, which is what the bubble's anchored position counts from.
    const glm::vec4 local = glm::inverse(own->WorldMatrix()) * glm::vec4(screen, 0, 1);
    const Engine::Rect area = own->LocalRect();
    glm::vec2 at = glm::vec2(local) - area.Center() + glm::vec2(0, lift);
    // Kept whole on the screen, sideways.
    const float half = rt->sizeDelta.x * 0.5f, room = area.Size().x * 0.5f;
    const float wanted = at.x;
    // With an area 1000 wide and a bubble 600 wide, the centre stays within -200 to 200. A wanted
    // 350 becomes 200, and the arrow then shifts by 150 to keep pointing at the target, at most
    // 240 so that it stays 60 inside the bubble's edge.
    at.x = std::clamp(at.x, -room + half, room - half);
    rt->anchoredPosition = at;
    if (auto* tip = arrow ? arrow->GetComponent<Engine::RectTransform>() : nullptr)
        tip->anchoredPosition.x = std::clamp(wanted - at.x, -half + 60.0f, half - 60.0f);
}

void FirstTips::LateUpdate() {
    const bool playing = GAME && GAME->state() == States::Playing;
    if (!showing_.empty()) {
        age_ += GetWorld()->DeltaTime();
        const auto anchor = playing ? Anchor(showing_) : std::nullopt;
        // Leaving play also gives no anchor, so it ends the hint early. The next one can start on
        // a later frame at the soonest.
        if (age_ >= showTime || !anchor) {
            showing_.clear();
            if (bubble) bubble->SetActive(false);
            return;
        }
        Place(*anchor);
        return;
    }
    if (!playing) return;
    // Stored flags are read once, on the first frame of play with no hint showing; after that only
    // the list in memory is consulted.
    if (!read_) {
        read_ = true;
        for (const Tip& tip : Tips)
            if (ADataManager::GetBool(tip.key, false)) seen_.emplace_back(std::string(tip.key));
    }
    for (const Tip& tip : Tips) {
        if (std::find(seen_.begin(), seen_.end(), tip.key) != seen_.end()) continue;
        const auto anchor = Anchor(tip.key);
        if (!anchor) continue;
        // Marked as seen when it appears, not when its time is up, so a hint cut short does not
        // come back.
        ADataManager::SetBool(tip.key, true);
        seen_.emplace_back(std::string(tip.key));
        showing_ = tip.key;
        age_ = 0;
        if (tTip) tTip->text = GameTexts::Get(tip.text);
        if (bubble) bubble->SetActive(true);
        Place(*anchor);
        return;
    }
}

} // namespace Velmora
