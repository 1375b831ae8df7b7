#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <string>

namespace Velmora {

// The persisted level number, plus a player name and character choice the game carries.
class DataManager : public VLBehaviour {
    ENGINE_COMPONENT(DataManager)
public:
    static constexpr int DEFAULT_LEVEL = 1;

    int GetLevel() const;
    // Stores level, never below the first one.
    void SetLevel(int level);
    int NextLevel();
    int PrevLevel();
    std::string GetPseudo() const;
    void SetPseudo(const std::string& pseudo);
    int GetNumCharacter() const;
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    bool IsUnlockNumCharacter(int num);
};

} // namespace Velmora
