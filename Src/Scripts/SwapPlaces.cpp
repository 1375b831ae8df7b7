#include "Src/Scripts/SwapPlaces.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

namespace {

void Collect(const Engine::Ref<Engine::Node>& place, std::vector<Engine::Ref<Engine::Node>>& into) {
    if (!place) return;
    for (Engine::Node* node : Standing(*place))
        into.emplace_back(node);
}

// Only x changes: the places lie side by side along x, so heights and depths are kept.
void MoveOnto(const std::vector<Engine::Ref<Engine::Node>>& nodes, Engine::Node& place) {
    float x = place.Position().x;
    for (const auto& ref : nodes) {
        Engine::Node* node = ref.Get();
        if (!node) continue;
        glm::vec3 p = node->Position();
        node->SetPosition({x, p.y, p.z});
        node->SetParent(&place);
    }
}

} // namespace

void SwapPlaces::Fields(Engine::FieldIO& io) {
    io("placeL", placeL);
    io("placeR", placeR);
    io("bSwap", bSwap);
}

void SwapPlaces::Start() {
    if (!bSwap) {
        Engine::Log::Error("swap control has no button", GetNode()->Name());
        return;
    }
    Engine::Ref<SwapPlaces> self(this);
    bSwap->AddListener([self] {
        if (self) self->OnPress();
    });
}

void SwapPlaces::OnDisable() {
    leftChilds.clear();
    rightChilds.clear();
    _pending = false;
    _queued = false;
}

void SwapPlaces::OnPress() {
    // A hidden control runs no sequence, so a press now would strand the collected nodes.
    if (!IsActiveAndEnabled() || _pending || _queued) return;
    if (!placeL || !placeR) {
        Engine::Log::Error("swap control is missing a place", GetNode()->Name());
        return;
    }
    // The lock after a placement, merge or fusion step makes the button unpressable.
    if (bSwap && !bSwap->interactable) return;
    if (bSwap) bSwap->interactable = false;
    if (!PLAYER || PLAYER->SwapAllowed()) {
        Begin();
        return;
    }
    // Another swap (or a step begun since) still moves the places: the press is kept, and its
    // exchange starts once they have settled, unless the tile phase has ended by then.
    _queued = true;
    Engine::Sequence s;
    s.WaitUntil([] {
         return !PLAYER || PLAYER->TilePhaseEnded() || PLAYER->PlacesSettled();
     }).Then([this] {
        _queued = false;
        if (PLAYER && PLAYER->TilePhaseEnded()) {
            if (bSwap) bSwap->interactable = PLAYER->SwapAllowed();
            return;
        }
        Begin();
    });
    StartSequence(std::move(s));
}

void SwapPlaces::Begin() {
    Collect(placeL, leftChilds);
    Collect(placeR, rightChilds);
    _pending = true;
    Wait(true);
}

void SwapPlaces::Swap() {
    // A tile touched after the press may be flying to (or merging on) one of the two places:
    // moving the stacks now would split it from its merge, so this exchange is dropped.
    _pending = false;
    const bool settled = !PLAYER || PLAYER->PlacesSettled();
    if (settled && placeR) MoveOnto(leftChilds, *placeR);
    if (settled && placeL) MoveOnto(rightChilds, *placeL);
    Wait(false);
    leftChilds.clear();
    rightChilds.clear();
}

void SwapPlaces::Wait(bool interactible) {
    Engine::Sequence s;
    s.Wait(WaitSeconds);
    if (interactible)
        s.Then([this] { Swap(); });
    else
        // Pressable again once a swap may run: the player's lock or a kept press may still hold
        // the places.
        s.WaitUntil([] { return !PLAYER || PLAYER->SwapAllowed(); }).Then([this] {
            if (bSwap) bSwap->interactable = true;
        });
    StartSequence(std::move(s));
}

} // namespace Velmora
