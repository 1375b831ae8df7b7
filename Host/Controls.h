#pragma once
#include <SDL_events.h>
#include <functional>
#include <map>

struct _SDL_GameController;

namespace Engine {
class World;
}

namespace Velmora::Host {

// Play by keys and pads: the arrow keys or a D-pad move the focus ring (Engine::FocusNavigation),
// Return, Space or the A button touch what it is on, Escape, a phone's back key or the B button
// go back. A touch or click hides the ring. Pads are opened as they are plugged in.
class Controls {
public:
    explicit Controls(std::function<bool()> back) : back_(std::move(back)) {}
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Takes the events that are its own; false for any other.
    bool Handle(const SDL_Event& event, Engine::World& world);

private:
    std::function<bool()> back_;
    std::map<SDL_JoystickID, _SDL_GameController*> pads_;
};

} // namespace Velmora::Host
