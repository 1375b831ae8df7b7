#include "Src/Scripts/Player/Player.h"

#include "Engine/FieldIO.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/World.h"
#include "Src/Scripts/Bonuses/DestroyCreatedDino.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Retire.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Src/Scripts/SwapPlaces.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace Velmora {

namespace {
constexpr glm::vec3 Up{0, 1, 0};
} // namespace

void Player::Fields(Engine::FieldIO& io) {
    io("team", team);
    io("places", places);
    io("legendaryMonster", legendaryMonster);
    io("swapPlaces", swapPlaces);
    io("destroyPlaces", destroyPlaces);
}

void Player::Awake() {
    VLBehaviour::Awake();
    LoadTeam();
}

void Player::Select(Mahjong* mahjong) {
    if (!mahjong) return;
    if (specialSelection == SelectionSpecialTile && KeepBonusChoice(mahjong)) return;
    if (specialSelection == SelectionSpecialTile) {
        Engine::Node* node = mahjong->GetNode();
        if (mahjong->tile) mahjong->tile->Call(node);
        GetWorld()->Destroy(node);
        specialSelection = SelectionNormal;
        // The special tile may have been the last thing on the board.
        CheckEnd();
        return;
    }
    if (specialSelection != SelectionNormal) {
        SelectForBonus(mahjong);
        return;
    }

    RestartSwapLock();
    if (GAME && GAME->menuGame) GAME->menuGame->CloseBonuses();
    mahjong->isSelected = true;
    const int chosen = PlaceForTile(ReadPlaces(places), mahjong->Picture());
    if (chosen < 0) {
        Feedback::FlashPlaces(places);
        // Nothing can take the tile: it stays on the board as it was, still free and still a
        // match for the end check; the phase may be over without a placement to notice it.
        mahjong->isSelected = false;
        CheckEnd();
        return;
    }
    UseThisPlace(mahjong, places[chosen].Get());
    ActiveSwapTeam(chosen);
}

void Player::UseThisPlace(Mahjong* mahjong, Engine::Node* place) {
    _lastPlay = 0;
    SetHint(nullptr);
    // The touched tile may still pulse from an earlier hint.
    Engine::Tweens::Kill(mahjong->GetNode(), true);
    if (mahjong->bSelect) mahjong->bSelect->interactable = false;
    if (auto* collider = mahjong->GetNode()->GetComponent<Engine::Collider>()) collider->SetEnabled(false);
    if (GAME && GAME->map) GAME->map->RemoveMahjong(mahjong);
    Pose(mahjong, place, ReadPlace(*place).tiles == 2);
}

void Player::Pose(Mahjong* mahjong, Engine::Node* place, bool complete) {
    Engine::Node* node = mahjong->GetNode();
    node->SetParent(place, true);
    const glm::vec3 target = place->Position() + 0.4f * static_cast<float>(Standing(*place).size() - 1) * Up;
    BeginMotion(node);
    // The kind is read now: the completing tile goes with the merge.
    Engine::Tweens::Jump(node, target, 2.0f, 1, 0.75f)
        .OnComplete([self = Engine::Ref<Player>(this), tile = Engine::Ref<Engine::Node>(node),
                     at = Engine::Ref<Engine::Node>(place), kind = mahjong->monster, complete] {
            if (self) self->Landed(tile, at, kind, complete);
        });
}

void Player::Landed(const Engine::Ref<Engine::Node>& tile, const Engine::Ref<Engine::Node>& place,
                    const Engine::Ref<Monster>& kind, bool complete) {
    // A tile that completed its place while this one flew merges with it later.
    if (place && complete) Gather(*place, kind);
    EndMotion(tile.Get());
}

void Player::Gather(Engine::Node& place, const Engine::Ref<Monster>& kind) {
    std::vector<Engine::Ref<Engine::Node>> tiles;
    for (Engine::Node* t : Standing(place))
        tiles.emplace_back(t);
    for (const auto& t : tiles) {
        BeginMotion(t.Get());
        Engine::Tweens::Scale(t.Get(), 0.01f, 0.35f).SetEase(Engine::Ease::OutQuad);
        Engine::Tweens::Move(t.Get(), place.Position(), 0.35f)
            .OnComplete([self = Engine::Ref<Player>(this), t, at = Engine::Ref<Engine::Node>(&place), kind] {
                if (self) self->Gathered(t, at, kind);
            });
    }
}

void Player::Gathered(const Engine::Ref<Engine::Node>& tile, const Engine::Ref<Engine::Node>& place,
                      const Engine::Ref<Monster>& kind) {
    if (place && tile) Merge(kind.Get(), place.Get(), tile.Get());
    EndMotion(tile.Get());
}

void Player::Merge(Monster* kind, Engine::Node* place, Engine::Node* t) {
    if (t->SiblingIndex() == 2 && kind) {
        Monster* mon = GetWorld()->Instantiate(*kind, place, place->Position(), place->Rotation());
        Feedback::PlayEffectVaried(Monster::IsLegendaryId(mon->id) ? "SelectPutMonsterLegend"
                                                                   : "SelectPutMonster");
        Engine::Node* node = mon->GetNode();
        node->SetLocalScale(glm::vec3(0.01f));
        Engine::Tweens::Scale(node, mon->desiredScale, 0.5f).SetEase(Engine::Ease::OutQuad);
        RestartSwapLock();
        if (mon->evolution) Fusion(mon);
    }
    GetWorld()->Destroy(t);
}

void Player::Fusion(Monster* mon) {
    Engine::Node* node = mon->GetNode();
    const auto content = ReadPlaces(places);
    const auto own = std::find_if(places.begin(), places.end(), [node](const Engine::Ref<Engine::Node>& p) {
        return p.Get() == node->Parent();
    });
    const PlaceContent* at = FusionPartner(content, mon->monsterIcon, static_cast<int>(own - places.begin()));
    if (!at || !at->dinosaur) return;
    Engine::Node* partnerPlace = places[at->index].Get();
    Monster* partner = at->dinosaur.Get();
    BeginMotion(node);
    node->SetParent(partnerPlace, true);
    // The growth started by the merge would pull the scale back once this shorter one ends.
    Engine::Tweens::Kill(node, false);
    Engine::Tweens::Scale(node, mon->desiredScale, 0.15f)
        .OnComplete([self = Engine::Ref<Player>(this), moving = Engine::Ref<Engine::Node>(node),
                     target = Engine::Ref<Monster>(partner)] {
            if (self) self->FusionJump(moving, target);
        });
}

void Player::FusionJump(const Engine::Ref<Engine::Node>& moving, const Engine::Ref<Monster>& partner) {
    if (!moving) return;
    if (!partner) {
        EndMotion(moving.Get());
        return;
    }
    RestartSwapLock();
    Engine::Tweens::Jump(moving.Get(), partner->GetNode()->Position(), 1.25f, 1, 0.5f)
        .OnComplete([self = Engine::Ref<Player>(this), moving, partner] {
            if (self) self->FusionLanded(moving, partner);
        });
}

void Player::FusionLanded(const Engine::Ref<Engine::Node>& moving, const Engine::Ref<Monster>& partner) {
    if (partner) partner->Evoluate();
    if (moving) GetWorld()->Destroy(moving.Get());
    EndMotion(moving.Get());
}

void Player::CheckEnd() {
    if (!GAME || !GAME->map || TilePhaseEnded()) return;
    // Decided in play, on settled places; asked before, it runs as soon as both hold.
    _endCheckDue = GAME->state() != States::Playing || !PlacesSettled();
    if (_endCheckDue) return;
    Map* map = GAME->map.Get();
    const auto content = ReadPlaces(places);
    const TilePhaseCheck found = CheckTilePhase(content, map->TilesLeft(), [map](const Kind& kind) {
        return map->FoundTypeMonsterInMap(kind) != nullptr;
    });
    if (found.hint) SetHint(map->FoundTypeMonsterInMap(found.hint->kind));
    if (!found.over) return;
    EndTilePhase(map);
}

void Player::EndTilePhase(Map* map) {
    // One end per board: a second finding while the wait runs (or after it) changes nothing,
    // and nothing but leaving the board cancels the wait.
    if (_endedMap == map) return;
    _endedMap = map;
    SetHint(nullptr);
    Engine::Ref<Map> board(map);
    InvokeCallback(EndDelay, [board] {
        if (board) board->EndMahjongPhase();
    });
}

bool Player::TilePhaseEnded() const {
    return GAME && GAME->map && _endedMap == GAME->map;
}

bool Player::PlacesSettled() const {
    return std::none_of(_moving.begin(), _moving.end(),
                        [](const Engine::Ref<Engine::Node>& n) { return static_cast<bool>(n); }) &&
           std::none_of(swapPlaces.begin(), swapPlaces.end(),
                        [](const Engine::Ref<SwapPlaces>& s) { return s && s->Pending(); });
}

bool Player::InMotion(const Engine::Node* node) const {
    return node && std::any_of(_moving.begin(), _moving.end(),
                               [node](const Engine::Ref<Engine::Node>& n) { return n && n.Get() == node; });
}

bool Player::SwapAllowed() const {
    return !_swapLocked && PlacesSettled();
}

void Player::BeginMotion(Engine::Node* node) {
    if (node) _moving.emplace_back(node);
}

void Player::EndMotion(Engine::Node* node) {
    auto it = std::find_if(_moving.begin(), _moving.end(),
                           [node](const Engine::Ref<Engine::Node>& n) { return n.Raw() == node; });
    if (it != _moving.end()) _moving.erase(it);
    CheckEnd();
}

void Player::SetHint(Mahjong* mahjong) {
    if (_mahToCTA.Get() == mahjong) return;
    // Completing an endless pulse puts the tile back at its own size.
    if (_mahToCTA) Engine::Tweens::Kill(_mahToCTA->GetNode(), true);
    _mahToCTA = mahjong;
}

void Player::ActiveSwapTeam(int num) {
    if (num <= 0) return;
    if (static_cast<size_t>(num - 1) < swapPlaces.size() && swapPlaces[num - 1])
        swapPlaces[num - 1]->GetNode()->SetActive(true);
    RestartSwapLock();
}

void Player::DeactiveSwapTeam(int num) {
    if (num <= 0) return;
    if (static_cast<size_t>(num - 1) < swapPlaces.size() && swapPlaces[num - 1])
        swapPlaces[num - 1]->GetNode()->SetActive(false);
}

void Player::SetSwapPressable(bool pressable) {
    _swapLocked = !pressable;
    for (const auto& swap : swapPlaces)
        if (swap && swap->bSwap) swap->bSwap->interactable = pressable;
}

void Player::RestartSwapLock() {
    StopBannerWaits();
    if (_swapLock) StopSequence(_swapLock);
    SetSwapPressable(false);
    // A second after the latest step, and never while a merge or fusion is still running.
    Engine::Sequence lock;
    lock.Wait(SwapLockDuration).WaitUntil([this] { return PlacesSettled(); }).Then([this] {
        SetSwapPressable(true);
    });
    _swapLock = StartSequence(std::move(lock));
}

void Player::ResetAll() {
    for (const auto& destroy : destroyPlaces)
        if (destroy) destroy->GetNode()->SetActive(false);
    for (const auto& swap : swapPlaces)
        if (swap) swap->GetNode()->SetActive(false);
    CancelBonusChoice();
}

void Player::Update() {
    // A motion whose node was destroyed ends without its completion.
    std::erase_if(_moving, [this](const Engine::Ref<Engine::Node>& n) {
        if (n) return false;
        _endCheckDue = true;
        return true;
    });
    // A board may also lose its last tile by a way that asks for no check (anything that destroys
    // tiles): once it is empty, the check is due.
    if (_endCheckDue || (GAME && GAME->map && !GAME->map->TilesLeft())) CheckEnd();
    UpdateDestroyControls();
    if (_lastPlay > 4.0f && _mahToCTA) {
        _lastPlay = 0;
        Engine::Node* node = _mahToCTA->GetNode();
        Engine::Tweens::Kill(node, true);
        Engine::Tweens::Scale(node, 1.15f, 0.4f).SetLoops(-1, Engine::LoopType::Yoyo);
    } else if (_mahToCTA) {
        _lastPlay += GetWorld()->DeltaTime();
        // Nothing moves while the hint waits: a window that sleeps meanwhile wakes for the pulse.
        GetWorld()->WakeAt(GetWorld()->GameTime() + std::max(0.0f, 4.0f - _lastPlay) + 0.001);
    } else {
        _lastPlay = 0;
    }
}

void Player::Reset() {
    for (const auto& place : places) {
        if (!place) continue;
        for (Engine::Node* node : Standing(*place))
            Retire(*node);
    }
    _moving.clear();
    // The next board's first check, for a board that deals no ordinary tile at all.
    _endCheckDue = true;
    SetHint(nullptr);
    _lastPlay = 0;
    // A level left with a choice pending (by a skip, say) ends it like every other way out.
    CancelBonusChoice();
    mahSpecialSelections.clear();
    specialSelection = SelectionNormal;
    bonusActivated = nullptr;
    playerTeam.clear();
}

} // namespace Velmora
