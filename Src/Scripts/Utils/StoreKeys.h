#pragma once
#include <string>
#include <string_view>

// Every key the game keeps in the player's store, in one place, so what is saved (and what the
// debug screen's erase must remove) can be read here. The tool kit's own keys are in VLDataManager.
namespace Velmora::StoreKeys {

// The level reached, a player name and a character choice.
inline constexpr std::string_view Level = "LEVEL";
inline constexpr std::string_view Pseudo = "PSEUDO";
inline constexpr std::string_view NumCharacter = "NUMCHARACTER";
// Whether character num is unlocked.
std::string CharacterUnlocked(int num);

// Whether the player has made dinosaur id (its card is shown in the collection).
std::string Collected(int id);
// Set once the starting team has been stored; the team's slots hold dinosaur ids.
inline constexpr std::string_view FirstTeamSet = "FirstTeamSet";
std::string TeamSlot(size_t slot);

// A bonus's count is stored under its own data name (from its template); its first-start grant
// is given once.
std::string BonusCount(std::string_view dataName);
std::string BonusFirstStart(std::string_view dataName);
// Whether a legendary dinosaur, by name, may be chosen.
std::string LegendaryUnlocked(std::string_view monsterName);

// The first-time tips already shown.
inline constexpr std::string_view TipSpecial = "TIP_SPECIAL";
inline constexpr std::string_view TipSwap = "TIP_SWAP";
inline constexpr std::string_view TipBonus = "TIP_BONUS";

} // namespace Velmora::StoreKeys
