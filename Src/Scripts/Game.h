#pragma once
#include "Engine/ListenerList.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <cstdint>

namespace Velmora {

class Map;
class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;

enum class States : int32_t { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

// The game's phase (home, playing, lost, won): every change goes through state, which shows the
// state's screen, rebuilds the board on the way home and reports levels to the tool kit root.
class Game : public VLBehaviour {
    ENGINE_COMPONENT(Game)
public:
    Engine::Ref<Engine::Node> menuDex;
    Engine::ListenerList<States> onStateChange;
    Engine::Ref<MenuHome> menuHome;
    Engine::Ref<MenuGame> menuGame;
    Engine::Ref<MenuLose> menuLose;
    Engine::Ref<MenuWin> menuWin;
    // The current board, a child of the game's node.
    Engine::Ref<Map> map;

    void Fields(Engine::FieldIO& io) override;
    // Enters Home before the first frame.
    void Start() override;

    States state() const { return _state; }
    void state(States value);

    void Win();
    void Lose();
    // Replaces the current board with a fresh copy of the level's template.
    void Reset();
    void HideAllMenus();

private:
    States _state = States::None;
};

} // namespace Velmora
