// The player's side of the bonuses: the choice of tiles for a pending bonus, its banners, and
// the destroy controls under the places.
#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Src/Scripts/Bonuses/Bonus.h"
#include "Src/Scripts/Bonuses/DestroyCreatedDino.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include <algorithm>

namespace Velmora {

namespace {
constexpr float ChosenScale = 1.35f;
constexpr float ChosenSeconds = 0.25f;
constexpr float BannerSeconds = 0.75f;

MenuGame* Screen() {
    return VLBehaviour::GAME ? VLBehaviour::GAME->menuGame.Get() : nullptr;
}

// Shows the chosen dinosaur's icon on the banner and pulses its frame.
void ShowChosen(Engine::Image* icon, const Mahjong& tile) {
    if (!icon) return;
    icon->sprite = tile.monster ? tile.monster->monsterIcon : tile.Picture();
    Engine::Node* node = icon->GetNode();
    node->SetActive(true);
    if (Engine::Node* frame = node->Parent()) {
        Engine::Tweens::Kill(frame, true);
        Engine::Tweens::Scale(frame, 0.75f, 0.25f).SetLoops(2, Engine::LoopType::Yoyo);
    }
}
} // namespace

void Player::SelectForBonus(Mahjong* mahjong) {
    Bonus* bonus = bonusActivated.Get();
    if (!bonus) {
        // A mode with no bonus behind it has nothing to wait for.
        specialSelection = SelectionNormal;
        return;
    }
    // A chosen tile that a special tile's effect took away meanwhile is chosen no more (its growth,
    // which would have run the effect, went with it).
    std::erase_if(mahSpecialSelections, [](const Engine::Ref<Mahjong>& m) { return !m || m->dead; });
    // Touches beyond the tiles the bonus needs are ignored until its effect has run.
    if (static_cast<int>(mahSpecialSelections.size()) >= specialSelection) return;
    if (!bonus->Accepts(*mahjong)) {
        Refuse(mahjong, "CannotEvolve");
        // A choice no free tile can complete would hold the tile phase for ever: it is given up
        // (the use given back) and the next touch plays as usual.
        Map* map = GAME ? GAME->map.Get() : nullptr;
        const bool completable =
            map &&
            std::any_of(map->mahjongs.begin(), map->mahjongs.end(), [bonus](const Engine::Ref<Mahjong>& m) {
                return m && !m->isLock && !m->isSelected && bonus->Accepts(*m);
            });
        if (!completable) CancelBonusChoice();
        return;
    }
    mahSpecialSelections.emplace_back(mahjong);
    const int n = static_cast<int>(mahSpecialSelections.size());
    const int mode = specialSelection;

    Engine::Node* node = mahjong->GetNode();
    // A hint pulse would fight the growth.
    Engine::Tweens::Kill(node, true);
    Engine::Ref<Player> self(this);
    Engine::Ref<Bonus> pending(bonus);
    Engine::Tweens::Scale(node, ChosenScale, ChosenSeconds)
        .SetEase(Engine::Ease::OutQuart)
        .OnComplete([self, pending, n] {
            // The effect runs once, when the last needed tile has grown, for the bonus it was
            // chosen for.
            if (!self || !pending || self->bonusActivated != pending || n != self->specialSelection) return;
            pending->EffectAfterSelection();
            self->specialSelection = SelectionNormal;
        });

    MenuGame* screen = Screen();
    if (!screen) return;
    if (mode == SelectionEvolve) {
        ShowChosen(screen->evolveIcon.Get(), *mahjong);
        StartBannerWait(
            [] {
                if (MenuGame* s = Screen()) s->CloseEvolve();
            },
            BannerSeconds);
    } else if (mode == SelectionSwitch) {
        if (static_cast<size_t>(n - 1) < screen->switchIcon.size())
            ShowChosen(screen->switchIcon[n - 1].Get(), *mahjong);
        if (n == SelectionSwitch)
            StartBannerWait(
                [] {
                    if (MenuGame* s = Screen()) s->CloseSwitch();
                },
                BannerSeconds);
    }
}

bool Player::KeepBonusChoice(Mahjong* mahjong) {
    if (!bonusActivated) return false;
    specialSelection = bonusActivated->TilesNeeded();
    Refuse(mahjong, "FinishChoice");
    return true;
}

void Player::Refuse(Mahjong* mahjong, const char* messageKey) {
    Engine::Node* node = mahjong->GetNode();
    if (!Engine::Tweens::IsTweening(node))
        Engine::Tweens::ShakePosition(node, 0.3f, glm::vec3(0.08f, 0, 0.04f), 20);
    Feedback::PlayEffect("SelectChange", 1.0f, 0.6f, "", 0.03f);
    Notice::Say(messageKey);
}

void Player::StartBannerWait(void (*close)(), float delay) {
    StopBannerWaits();
    _bannerClose = close;
    Engine::Ref<Player> self(this);
    _bannerWait = StartSequence(_InvokeCallback(delay, [self] {
        if (!self || !self->_bannerClose) return;
        auto run = self->_bannerClose;
        self->_bannerClose = nullptr;
        run();
    }));
}

void Player::StopBannerWaits() {
    if (!_bannerClose) return;
    StopSequence(_bannerWait);
    // Stopping the wait must not leave its banner up with nothing to close it.
    auto run = _bannerClose;
    _bannerClose = nullptr;
    run();
}

void Player::CancelBonusChoice() {
    StopBannerWaits();
    if (MenuGame* screen = Screen()) {
        screen->CloseEvolve();
        screen->CloseSwitch();
        screen->CloseBonuses();
    }
    Bonus* bonus = bonusActivated.Get();
    if (!bonus) return;
    // Its effect will not run any more: the use is given back.
    bonus->EndBonus();
    bonus->AddBonuses(1);
}

void Player::ActiveDestroyTeam(int num) {
    if (num >= 0 && static_cast<size_t>(num) < destroyPlaces.size() && destroyPlaces[num])
        destroyPlaces[num]->GetNode()->SetActive(true);
}

void Player::UpdateAllButton(bool isZero) {
    for (const auto& destroy : destroyPlaces) {
        if (!destroy) continue;
        if (destroy->bUse) destroy->bUse->GetNode()->SetActive(!isZero);
        if (destroy->bReward) destroy->bReward->GetNode()->SetActive(isZero);
    }
}

void Player::UpdateDestroyControls() {
    // Offered with the other bonuses, while their bar is open: a bin under every place the
    // whole level long would be one stray touch from losing a dinosaur.
    const Engine::Node* bar = GAME && GAME->menuGame ? GAME->menuGame->bannerBonuses.Get() : nullptr;
    // The stored level last: it is a query on the store, and this runs every frame.
    const bool offered = GAME && GAME->state() == States::Playing && GAME->map && !TilePhaseEnded() && bar &&
                         bar->ActiveInHierarchy() && DATAMANAGER && DATAMANAGER->GetLevel() > 3;
    for (size_t i = 0; i < destroyPlaces.size() && i < places.size(); ++i) {
        if (!destroyPlaces[i] || !places[i]) continue;
        const bool holds = ReadPlace(*places[i]).Holds();
        Engine::Node* control = destroyPlaces[i]->GetNode();
        const bool shown = offered && holds;
        if (shown && !control->ActiveSelf())
            ActiveDestroyTeam(static_cast<int>(i));
        else if (!shown && control->ActiveSelf())
            control->SetActive(false);
    }
}

} // namespace Velmora
