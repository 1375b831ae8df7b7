/*
 * Turns up to five random board tiles into the player's legendary monster and runs the window
 * opened from its button. UseBonus makes sure a candidate exists, spends a use, closes the bonus
 * bar and calls SwitchToLegendary once per draw. Each call only starts a scale tween; Gild changes
 * the tile when that tween completes. Draws of one use therefore see the same candidates and may
 * pick the same tile twice, gilding fewer than five.
 */
#include "Src/Scripts/Bonuses/Legendary.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "GameUtils/Scripts/VibrationManager.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/StoreKeys.h"

namespace Velmora {

namespace {
// Accepts null, so callers can pass the pointer of an unset button.
void SetShown(Engine::Component* c, bool shown) {
    if (c) c->GetNode()->SetActive(shown);
}
} // namespace

void Legendary::Fields(Engine::FieldIO& io) {
    Bonus::Fields(io);
    io("gold", gold);
    io("goldStroke", goldStroke);
    io("iconLegendary", iconLegendary);
    io("bLegendary", bLegendary);
    io("bClose", bClose);
    io("legendaryWindow", legendaryWindow);
}

void Legendary::Start() {
    Bonus::Start();
    UpdateLegendaryIcon();
    ADataManager::SetBool(StoreKeys::LegendaryUnlocked("Silverwings"), true);
    if (bLegendary)
        bLegendary->AddListener([this] {
            Feedback::PlayEffect("SelectChange", 1.0f, "", 0.03f);
            if (legendaryWindow) legendaryWindow->SetActive(!legendaryWindow->ActiveSelf());
        });
    if (bClose)
        bClose->AddListener([this] {
            if (legendaryWindow) legendaryWindow->SetActive(false);
        });
}

void Legendary::UpdateBonuses() {
    Bonus::UpdateBonuses();
    const bool some = Count() != 0;
    SetShown(bReward.Get(), !some);
    SetShown(bLegendary.Get(), some);
}

void Legendary::UseBonus() {
    // Must come before Bonus::UseBonus, which spends the use.
    if (Candidates().empty()) {
        Notice::Say("NoTileToGild");
        return;
    }
    Bonus::UseBonus();
    if (GAME && GAME->menuGame) GAME->menuGame->CloseBonuses();
    for (int i = 0; i < Draws; ++i)
        SwitchToLegendary();
}

void Legendary::UpdateLegendaryIcon() {
    // With no legendary chosen, the icon keeps the sprite it has.
    if (iconLegendary && PLAYER && PLAYER->legendaryMonster)
        iconLegendary->sprite = PLAYER->legendaryMonster->monsterIcon;
}

std::vector<Mahjong*> Legendary::Candidates() {
    std::vector<Mahjong*> out;
    Map* map = GAME ? GAME->map.Get() : nullptr;
    // When no legendary is set this is null, and the comparison below then leaves out just the
    // tiles without a monster.
    Monster* legendary = PLAYER ? PLAYER->legendaryMonster.Get() : nullptr;
    if (!map) return out;
    for (const auto& tile : map->mahjongs)
        if (tile && tile->monster.Get() != legendary) out.push_back(tile.Get());
    return out;
}

void Legendary::SwitchToLegendary() {
    // Drawing among the tiles that qualify is the same uniform draw as drawing again on a miss,
    // and it cannot loop when none qualifies.
    const std::vector<Mahjong*> candidates = Candidates();
    if (candidates.empty()) return;
    // Relies on Range excluding its upper bound: with 3 candidates the index must be 0, 1 or 2.
    Mahjong* tile = candidates[Engine::Random::Range(0, static_cast<int>(candidates.size()))];
    // The callback runs later, when the tile or this bonus may be gone; the refs let it test for
    // that, where raw pointers would dangle.
    Engine::Ref<Mahjong> drawn(tile);
    Engine::Ref<Legendary> self(this);
    // Two yoyo loops of 0.25 s grow the tile to 1.2 and bring it back, so with a delay of up to
    // 0.25 s the callback runs about 0.5 to 0.75 s after the draw.
    Engine::Tweens::Scale(tile->GetNode(), 1.2f, 0.25f)
        .SetDelay(Engine::Random::Range(0.0f, 0.25f))
        .SetLoops(2, Engine::LoopType::Yoyo)
        .OnComplete([self, drawn] {
            if (!self || !drawn) return;
            Feedback::PlayEffect("PuffSmoke", 1.0f, "", 0.03f);
            // Sets exactly 1 whatever scale the tween started from, for instance when a second
            // draw of the same tile began while it was already growing.
            drawn->GetNode()->SetLocalScale(glm::vec3(1.0f));
            if (CAM) CAM->CamShake(0.15f, 0.05f);
            if (VLMANAGER && VLMANAGER->vibrationManager) VLMANAGER->vibrationManager->SoftImpact(0.03f, "");
            // A tile sent to a place meanwhile keeps the kind it was placed for.
            if (drawn->isSelected) return;
            self->Gild(*drawn);
            // The gilded tile may have been a waiting place's last free match.
            if (PLAYER) PLAYER->CheckEnd();
        });
}

void Legendary::Gild(Mahjong& tile) const {
    // Both colours need their own material; a tile with fewer than two keeps its colours but still
    // changes kind.
    if (auto* mesh = tile.GetNode()->GetComponent<Engine::MeshRenderer>();
        mesh && mesh->materials.size() >= 2) {
        mesh->materials[0].color = goldStroke;
        mesh->materials[1].color = gold;
    }
    if (PLAYER && PLAYER->legendaryMonster) tile.monster = PLAYER->legendaryMonster;
    // Init runs with the new monster already in place, while isLegendary is set only after it.
    tile.Init();
    tile.isLegendary = true;
}

} // namespace Velmora
