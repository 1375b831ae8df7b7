/*
 * Gives the game typed access to the player's stored level, name and characters, with the keys
 * taken from StoreKeys and the storage done by ADataManager. Nothing is cached here, so each call
 * goes to the store. The level methods keep the level at DEFAULT_LEVEL or above.
 */
#include "Src/Scripts/Utils/DataManager.h"

#include "Engine/Log.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Utils/StoreKeys.h"

#include <algorithm>

namespace Velmora {

// Although const, this writes to the store when it finds a level that is too low, so the error is
// not logged again on the next read.
int DataManager::GetLevel() const {
    const int level = ADataManager::GetInt(StoreKeys::Level, DEFAULT_LEVEL);
    if (level >= DEFAULT_LEVEL) return level;
    // A damaged or edited store: the nearest level that can be played is the first.
    Engine::Log::Error("the stored level " + std::to_string(level) + " is below the first: repaired to " +
                       std::to_string(DEFAULT_LEVEL));
    ADataManager::SetInt(StoreKeys::Level, DEFAULT_LEVEL);
    return DEFAULT_LEVEL;
}

void DataManager::SetLevel(int level) {
    ADataManager::SetInt(StoreKeys::Level, std::max(level, DEFAULT_LEVEL));
}

int DataManager::NextLevel() {
    // Called for its repair alone: without it, a stored level three below the first would only
    // climb to two below.
    GetLevel();
    return ADataManager::AddInt(StoreKeys::Level, 1, DEFAULT_LEVEL);
}

int DataManager::PrevLevel() {
    // At the first level this stays there and stores the same value again.
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    ADataManager::SetInt(StoreKeys::Level, level);
    return level;
}

std::string DataManager::GetPseudo() const {
    return ADataManager::GetString(StoreKeys::Pseudo, "Player");
}
void DataManager::SetPseudo(const std::string& pseudo) {
    ADataManager::SetString(StoreKeys::Pseudo, pseudo);
}
int DataManager::GetNumCharacter() const {
    // -1 means that no character has been stored yet.
    return ADataManager::GetInt(StoreKeys::NumCharacter, -1);
}
void DataManager::SetNumCharacter(int num) {
    ADataManager::SetInt(StoreKeys::NumCharacter, num);
}
void DataManager::UnlockNumCharacter(int num) {
    ADataManager::SetInt(StoreKeys::CharacterUnlocked(num), 1);
}

bool DataManager::IsUnlockNumCharacter(int num) {
    // Character 0 belongs to everyone: it is unlocked before the lookup, so even on a new store
    // asking for 0 gives true. Asking about another number writes that flag too.
    UnlockNumCharacter(0);
    return ADataManager::GetInt(StoreKeys::CharacterUnlocked(num), 0) == 1;
}

} // namespace Velmora
