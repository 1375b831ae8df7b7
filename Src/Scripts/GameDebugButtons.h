#pragma once
#include <string>

namespace Velmora {

// The game's own buttons on the tool kit's debug screen: win the level, set the level, add 10
// of each bonus, meet every dinosaur kind. Added once per debug screen.
class GameDebugButtons {
public:
    GameDebugButtons() = delete;
    static void Add();

    static void WinLevel();
    // Stores the typed level (a whole number from 1) and rebuilds the home screen's board.
    static void SetLevel(const std::string& typed);
    static void AddBonuses(int count);
    static void MeetEveryKind();
};

} // namespace Velmora
