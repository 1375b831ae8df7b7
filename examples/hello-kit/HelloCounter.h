#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Velmora::GameUtils {
class AudioSource;
}

namespace HelloKit {

// The whole game: a button that counts its presses with a click, the count kept in the store so
// it goes on from where the last run stopped.
class HelloCounter final : public Engine::Component {
    ENGINE_COMPONENT(HelloCounter)
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> label;
    Engine::Ref<Velmora::GameUtils::AudioSource> sound;

    // Presses made at start, for a run without a player (the headless check).
    static inline int pressesAtStart = 0;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    static int Count();

private:
    void Press();
    void Show();
};

} // namespace HelloKit
