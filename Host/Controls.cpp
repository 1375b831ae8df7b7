/*
 * Turns SDL key, pad and pointer events into focus moves, activations and back calls, and owns the
 * pads it opens. Handle's result tells the caller whether the event is used up or still needs its
 * own handling. An opened pad stays in pads_ until it is unplugged or the object is destroyed.
 */
#include "Host/Controls.h"

#include "Engine/Input/FocusNavigation.h"
#include "Engine/Log.h"

#include <SDL_gamecontroller.h>
#include <optional>

namespace Velmora::Host {
namespace {
using Move = Engine::FocusNavigation::Move;

// An empty result lets Handle go on to test the key for activation and back.
std::optional<Move> KeyMove(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return Move::Left;
    case SDLK_RIGHT:
        return Move::Right;
    case SDLK_UP:
        return Move::Up;
    case SDLK_DOWN:
        return Move::Down;
    default:
        return std::nullopt;
    }
}

std::optional<Move> PadMove(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Move::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Move::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Move::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Move::Down;
    default:
        return std::nullopt;
    }
}
} // namespace

// SDL must still be running here, so the owner destroys this object before SDL_Quit, as
// GameHost::Close does.
Controls::~Controls() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

bool Controls::Handle(const SDL_Event& e, Engine::World& world) {
    auto& focus = Engine::FocusNavigation::Of(world);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
        focus.PointerUsed();
        return false; // the touch itself goes on to the touch routing
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        if (auto move = KeyMove(key)) {
            // Key repeats are let through, so a held arrow keeps moving the focus; activation and
            // back act once per press.
            focus.Request(*move);
        } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) && !e.key.repeat) {
            focus.Activate();
        } else if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !e.key.repeat) {
            // The callback's result is ignored: the key counts as taken even if nothing went back.
            back_();
        } else {
            return false;
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (auto move = PadMove(e.cbutton.button))
            focus.Request(*move);
        else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
            focus.Activate();
        else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
            back_();
        // Unlike keys, pad buttons without a role are taken too.
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // The added event carries a device index but the removed event an instance id, so the
            // map is keyed by the latter.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) {
                // Opening an already open pad raises SDL's reference count; this close balances it
                // and leaves the stored handle valid.
                SDL_GameControllerClose(pad);
            } else {
                pads_[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                Engine::Log::Info(std::string("pad connected: ") + (name ? name : "unnamed"));
            }
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        return true;
    default:
        return false;
    }
}

} // namespace Velmora::Host
