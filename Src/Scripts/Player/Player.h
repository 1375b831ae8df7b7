#pragma once
#include "Engine/Sequence.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <vector>

namespace Velmora {

class Bonus;
class DestroyCreatedDino;
class Map;
class Monster;
class Mahjong;
class SwapPlaces;

// The player's side: the row of places in front of the board. Touched tiles fly to a place,
// three alike tiles merge into a dinosaur, two alike dinosaurs fuse into the evolved kind, and
// every placement checks whether the tile phase can go on. Also holds the saved team.
class Player : public VLBehaviour {
    ENGINE_COMPONENT(Player)
public:
    // Selection modes.
    static constexpr int SelectionNormal = 0;
    static constexpr int SelectionEvolve = 1;
    static constexpr int SelectionSwitch = 2;
    static constexpr int SelectionSpecialTile = 3;

    // The saved team: its length is the number of team slots, its scene content the starting team.
    std::vector<Engine::Ref<Monster>> team;
    // The places, index 0 first; whatever stands on a place is a child node of it.
    std::vector<Engine::Ref<Engine::Node>> places;
    // The fighting team, filled when the battle starts.
    std::vector<Engine::Ref<Monster>> playerTeam;
    // Tiles chosen for the pending bonus, in touch order.
    std::vector<Engine::Ref<Mahjong>> mahSpecialSelections;
    Engine::Ref<Monster> legendaryMonster;
    // Entry k sits between place k and place k + 1.
    std::vector<Engine::Ref<SwapPlaces>> swapPlaces;
    // One destroy control per place, in place order.
    std::vector<Engine::Ref<DestroyCreatedDino>> destroyPlaces;
    int specialSelection = SelectionNormal;
    // The bonus waiting for the player's choice of tiles.
    Engine::Ref<Bonus> bonusActivated;
    // Seconds the hint tile has waited.
    float _lastPlay = 0;
    // The hint tile: a free tile that would join a waiting place.
    Engine::Ref<Mahjong> _mahToCTA;

    void Fields(Engine::FieldIO& io) override;
    // Registration, then LoadTeam().
    void Awake() override;
    // The end check asked for once the places have settled; the hint pulse.
    void Update() override;

    // Entry point for a touched free tile.
    void Select(Mahjong* mahjong);
    void UseThisPlace(Mahjong* mahjong, Engine::Node* place);
    void Pose(Mahjong* mahjong, Engine::Node* place, bool complete);
    // mon: the dinosaur just made from three tiles; joins an alike lone dinosaur if any.
    void Fusion(Monster* mon);
    // Ends the tile phase when every place is taken and no waiting place has a free match, or
    // when no ordinary tile is left on the board. Decided only on settled places: asked while
    // something moves, it runs as soon as they have settled. Every change of the board or of
    // the places asks for it.
    void CheckEnd();
    // The end of the current board's tile phase has been found: its clearing is due or done.
    bool TilePhaseEnded() const;
    // The places have settled: no tile in the air, no merge, fusion or swap running.
    bool PlacesSettled() const;
    // Whether node (a tile or dinosaur on a place) is flying, merging or fusing.
    bool InMotion(const Engine::Node* node) const;
    // A swap may run now: the lock after the last placement, merge or fusion step is over and
    // the places have settled.
    bool SwapAllowed() const;

    void ActiveSwapTeam(int num);
    void DeactiveSwapTeam(int num);
    // Shows the destroy control of place num.
    void ActiveDestroyTeam(int num);
    void RestartSwapLock();
    // Hides the swap and destroy controls, the controls of the tile phase, and gives back a
    // bonus whose choice of tiles was left pending.
    void ResetAll();
    // The use buttons of the destroy controls, or their reward buttons when isZero.
    void UpdateAllButton(bool isZero);

    // Builds the fighting team from every active dinosaur under the player's node, in scene order,
    // and sets each fighting. Called by the board when the battle starts.
    void StartFight();

    void LoadTeam();
    void SaveTeam();
    // Clears the places and the fighting team, and ends a pending bonus choice (banners closed,
    // the use given back).
    void Reset();

    // Seconds.
    static constexpr float SwapLockDuration = 1.0f;
    static constexpr float EndDelay = 1.75f;

private:
    // Modes 1 and 2: a tile chosen for the pending bonus.
    void SelectForBonus(Mahjong* mahjong);
    // A touched special tile while a choice is pending: the choice stays, the tile stays put.
    bool KeepBonusChoice(Mahjong* mahjong);
    // Shakes a tile that cannot be taken and says why.
    void Refuse(Mahjong* mahjong, const char* messageKey);
    // Closes a banner 0.75 s from now; a newer wait or a restart of the swap lock closes it at once.
    void StartBannerWait(void (*close)(), float delay);
    void StopBannerWaits();
    void CancelBonusChoice();
    // Each destroy control shows while its place holds something during a bonus level's tile phase.
    void UpdateDestroyControls();

    // Schedules the board's clearing once, 1.75 s later.
    void EndTilePhase(Map* map);
    // The steps of a placement, each run when the one before ends: the tile jumps to its place
    // (Pose), lands; when it completes the place, the place's three tiles gather at its centre
    // and each merges as it arrives (the third makes the dinosaur, which may start a fusion).
    void Landed(const Engine::Ref<Engine::Node>& tile, const Engine::Ref<Engine::Node>& place,
                const Engine::Ref<Monster>& kind, bool complete);
    void Gather(Engine::Node& place, const Engine::Ref<Monster>& kind);
    void Gathered(const Engine::Ref<Engine::Node>& tile, const Engine::Ref<Engine::Node>& place,
                  const Engine::Ref<Monster>& kind);
    // One of the three tiles t of a complete place has reached it; kind: the completing tile's.
    void Merge(Monster* kind, Engine::Node* place, Engine::Node* t);
    // The steps of a fusion: the new dinosaur, already on its partner's place, settles to its
    // size (Fusion), jumps onto the partner, and lands: the partner evolves and it goes.
    void FusionJump(const Engine::Ref<Engine::Node>& moving, const Engine::Ref<Monster>& partner);
    void FusionLanded(const Engine::Ref<Engine::Node>& moving, const Engine::Ref<Monster>& partner);
    // A flight, merge or fusion of node starts or ends; each end runs the end check.
    void BeginMotion(Engine::Node* node);
    void EndMotion(Engine::Node* node);
    // The hint tile becomes mahjong (or none); the previous one stops pulsing.
    void SetHint(Mahjong* mahjong);
    void SetSwapPressable(bool pressable);

    Engine::SequenceId _swapLock = 0;
    bool _swapLocked = false;
    // Nodes flying to, merging on or fusing between places; a destroyed one has stopped.
    std::vector<Engine::Ref<Engine::Node>> _moving;
    bool _endCheckDue = false;
    Engine::SequenceId _bannerWait = 0;
    void (*_bannerClose)() = nullptr;
    // The board whose end of the tile phase is scheduled or done: it ends once per board.
    Engine::Ref<Map> _endedMap;
};

} // namespace Velmora
