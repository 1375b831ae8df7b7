#pragma once
#include "Engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Node;
class Sprite;
} // namespace Engine

namespace Velmora {

class Monster;

// The picture alike tiles share; a dinosaur's icon is the picture of the tiles that make it.
using Kind = std::shared_ptr<Engine::Sprite>;

// What stands on one place, read from the scene (the one state): whatever stands on a place is
// a child node of it. A node being destroyed holds its place until the end of its frame.
struct PlaceContent {
    // Its place's index among the player's places.
    int index = 0;
    // Tiles standing on it or flying to it.
    int tiles = 0;
    // Dinosaurs standing on it, one jumping onto it for a fusion included.
    int dinosaurs = 0;
    // Of those, the dinosaurs jumping onto it for a fusion.
    int fusing = 0;
    // Of those tiles and dinosaurs, the ones being destroyed.
    int leaving = 0;
    // Its tiles show more than one picture (never in play).
    bool mixed = false;
    // The first tile's picture, else the first dinosaur's icon; none when empty.
    Kind kind;
    // The first dinosaur standing on it.
    Engine::Ref<Monster> dinosaur;

    bool Empty() const { return tiles == 0 && dinosaurs == 0; }
    // Something stays on it past this frame.
    bool Holds() const { return tiles + dinosaurs > leaving; }
    // One or two tiles of a kind wait there for the rest of their three.
    bool Waiting() const { return dinosaurs == 0 && tiles > 0 && tiles < 3; }
    // A dinosaur stands there alone: a new one of its kind fuses with it.
    bool LoneDinosaur() const { return dinosaurs == 1 && tiles == 0; }
};

// Whether a node is flying, merging or fusing (the player knows; a plain reading says no).
using InMotion = std::function<bool(const Engine::Node*)>;

// The nodes standing on place, in order.
std::vector<Engine::Node*> Standing(const Engine::Node& place);
// index: the place's among the player's places; inMotion: the player's motions, to tell a
// fusion's jump apart.
PlaceContent ReadPlace(const Engine::Node& place, int index = 0, const InMotion& inMotion = {});
// Every place that exists, in order (a missing place is left out; index keeps its position).
std::vector<PlaceContent> ReadPlaces(const std::vector<Engine::Ref<Engine::Node>>& places,
                                     const InMotion& inMotion = {});

// The player's rules over what the places hold.

// The place a touched tile of kind goes to: the first one waiting with that kind, else the
// first empty one; -1 when no place can take it.
int PlaceForTile(const std::vector<PlaceContent>& places, const Kind& kind);

// What the end check finds on settled places.
struct TilePhaseCheck {
    // Every place is taken (or no tile is left to fill an empty one) and no waiting place has a
    // free match on the board.
    bool over = false;
    // When it goes on for a waiting place with a free match: that place (in the places looked
    // at), else none.
    const PlaceContent* hint = nullptr;
};
// tilesLeft: the board still holds an ordinary tile; freeMatch: a free tile of that kind lies
// on the board. Places are looked at in order; the first that lets the phase go on decides.
TilePhaseCheck CheckTilePhase(const std::vector<PlaceContent>& places, bool tilesLeft,
                              const std::function<bool(const Kind&)>& freeMatch);

// The place of the lone dinosaur with icon that a dinosaur just made on place own fuses with
// (in places), else none.
const PlaceContent* FusionPartner(const std::vector<PlaceContent>& places, const Kind& icon, int own);

} // namespace Velmora
