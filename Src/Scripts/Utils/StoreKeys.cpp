/*
 * Builds the store keys that end in a number or a name; changing a prefix would lose sight of
 * values already saved.
 */
#include "Src/Scripts/Utils/StoreKeys.h"

namespace Velmora::StoreKeys {

std::string CharacterUnlocked(int num) {
    return std::string(NumCharacter) + std::to_string(num);
}

std::string Collected(int id) {
    return "Save" + std::to_string(id);
}

std::string TeamSlot(size_t slot) {
    return "Monster" + std::to_string(slot);
}

std::string BonusCount(std::string_view dataName) {
    // Has no prefix, so a data name must differ from every other key.
    return std::string(dataName);
}

std::string BonusFirstStart(std::string_view dataName) {
    return "FirstStart" + std::string(dataName);
}

std::string LegendaryUnlocked(std::string_view monsterName) {
    return "Unlock" + std::string(monsterName);
}

} // namespace Velmora::StoreKeys
