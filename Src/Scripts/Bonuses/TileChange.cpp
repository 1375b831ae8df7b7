/*
 * Starts a bonus's tile choice and later carries out its change on the board. StartChoice prepares
 * the screen and records on the player which bonus is waiting and for how many tiles. Apply then
 * finds the tiles of the chosen kind, passes each to ChangeMah, ends the bonus and calls the
 * player's CheckEnd. Kinds change at once, while the scale tweens play on afterwards.
 */
#include "Src/Scripts/Bonuses/TileChange.h"

#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "Src/Scripts/Bonuses/Bonus.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

#include <string>
#include <vector>

namespace Velmora::TileChange {

namespace {
MenuGame* Screen() {
    return VLBehaviour::GAME ? VLBehaviour::GAME->menuGame.Get() : nullptr;
}
} // namespace

// Changes no count itself: EvolveTile and Switch call Bonus::UseBonus before this.
void StartChoice(Bonus& bonus, Engine::Node* banner) {
    if (MenuGame* screen = Screen()) {
        // The icons of an earlier choice stay hidden until this choice fills them.
        for (const auto& icon : screen->switchIcon)
            if (icon) icon->GetNode()->SetActive(false);
        if (screen->evolveIcon) screen->evolveIcon->GetNode()->SetActive(false);
        if (banner) banner->SetActive(true);
        screen->CloseBonuses();
    }
    if (Player* player = VLBehaviour::PLAYER.Get()) {
        // The effects read entries 0 and 1 as this choice's tiles, so leftovers of an earlier
        // choice must go first.
        player->mahSpecialSelections.clear();
        player->bonusActivated = &bonus;
        player->specialSelection = bonus.TilesNeeded();
    }
}

void Apply(Bonus& bonus, Mahjong& s1, Mahjong& reference, Monster& to) {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    // Kinds are compared by icon, so monsters sharing an icon count as one kind. With no icon to
    // compare, only s1 changes.
    const auto kind = s1.monster ? s1.monster->monsterIcon : nullptr;
    if (map && kind) {
        // ChangeMah does not touch the list, but a copy keeps the loop independent of it.
        const std::vector<Engine::Ref<Mahjong>> tiles = map->mahjongs;
        for (const auto& t : tiles)
            if (t && t.Get() != &s1 && t->monster && t->monster->monsterIcon == kind)
                ChangeMah(bonus, *t, false, reference, to);
    }
    ChangeMah(bonus, s1, true, reference, to);
    bonus.EndBonus();
    if (MenuGame* screen = Screen()) screen->CloseBonuses();
    // The changed kinds may leave no free tile for a waiting place.
    if (Player* player = VLBehaviour::PLAYER.Get()) player->CheckEnd();
}

void ChangeMah(Bonus& bonus, Mahjong& tile, bool isSelected, Mahjong& reference, Monster& to) {
    Engine::Node* node = tile.GetNode();
    if (isSelected) {
        // For an evolve, tile and reference are the same node, so both tweens bring it to the same
        // scale of 1.
        Engine::Tweens::Scale(node, 1.0f, 0.25f).SetEase(Engine::Ease::InQuart);
        Engine::Tweens::Scale(reference.GetNode(), 1.0f, 0.25f).SetEase(Engine::Ease::InQuart);
    } else {
        // Copied into a string so that the delayed callback needs no reference to bonus.
        const std::string key = std::to_string(bonus.InstanceId());
        Engine::Ref<Engine::Node> grown(node);
        // The random delay staggers the tiles: each swells to 1.2 and is back at 1 about 0.5 to
        // 0.75 s after the change.
        Engine::Tweens::Scale(node, 1.2f, 0.25f)
            .SetDelay(Engine::Random::Range(0.0f, 0.25f))
            .OnComplete([grown, key] {
                Feedback::PlayEffect("Pop", 1.0f, 1.0f, key, 0.0f);
                if (grown) Engine::Tweens::Scale(grown.Get(), 1.0f, 0.25f);
            });
    }
    // Set before Init, so that Init runs with the new kind.
    tile.monster = &to;
    tile.Init();
}

} // namespace Velmora::TileChange
