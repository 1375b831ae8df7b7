#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

namespace Engine {
class Button;
}

namespace Velmora::GameUtils {

// The settings window over the game, made once from a template by the settings manager; it
// starts hidden and its close buttons hide it again.
class SettingsWindow : public Engine::Component {
    ENGINE_COMPONENT(SettingsWindow)
public:
    Engine::Ref<Engine::Button> bClose;
    // The dark background behind the window.
    Engine::Ref<Engine::Button> bCloseBlackBG;

    void Fields(Engine::FieldIO& io) override;
    // Hides the window as soon as it is made.
    void Awake() override;

    // Builds the window once: the canvas scaling for the screen's orientation, the close buttons.
    virtual void Init();
    void Show();
    void Close();
};

} // namespace Velmora::GameUtils
