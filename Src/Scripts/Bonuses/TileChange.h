#pragma once

namespace Engine {
class Node;
}

namespace Velmora {

class Bonus;
class Mahjong;
class Monster;

// What the two tile-changing bonuses share: the start of the tile choice and the change of
// every board tile of the first chosen tile's kind.
namespace TileChange {

// Spends one use of bonus, shows its banner with its icons cleared, closes the bonus bar and
// makes the player's side wait for bonus.TilesNeeded() tiles.
void StartChoice(Bonus& bonus, Engine::Node* banner);
// Every tile of mahjongs holding s1's kind (s1 last, so every comparison reads the kind it was
// chosen with) gets `to`; reference: the other tile shrunk back with s1. Then ends the bonus.
void Apply(Bonus& bonus, Mahjong& s1, Mahjong& reference, Monster& to);
// Changes one tile's dinosaur and picture at once; the animation depends on isSelected.
void ChangeMah(Bonus& bonus, Mahjong& tile, bool isSelected, Mahjong& reference, Monster& to);

} // namespace TileChange
} // namespace Velmora
