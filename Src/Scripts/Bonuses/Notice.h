#pragma once
#include "Engine/Object.h"
#include "Engine/Sequence.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <string>

namespace Engine {
class Text;
}

namespace Velmora {

// A short message over the screens, for a button that cannot do what it offers (no video
// ready, a kind not met yet). Its texts come from one table of keys, so they can be translated
// in one place.
class Notice : public VLBehaviour {
    ENGINE_COMPONENT(Notice)
public:
    // Shown while a message is up.
    Engine::Ref<Engine::Node> panel;
    Engine::Ref<Engine::Text> tMessage;
    // Seconds a message stays up.
    float duration = 2.0f;

    // The notice of the running scene.
    static Engine::Ref<Notice> instance;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;

    // Shows the message under key (a logged key of its own when the table lacks it).
    static void Say(const std::string& key);
    // The key of the message shown last ("" before any).
    const std::string& LastKey() const { return _lastKey; }

private:
    void Show(const std::string& key);
    Engine::SequenceId _hide = 0;
    std::string _lastKey;
};

} // namespace Velmora
