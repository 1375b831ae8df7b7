/*
 * Shows one keyed message at a time on a panel and hides it after duration; Say reaches the
 * scene's notice through the static instance that Awake sets.
 */
#include "Src/Scripts/Bonuses/Notice.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Text.h"
#include "Src/Scripts/Presentation/GameTexts.h"

namespace Velmora {

Engine::Ref<Notice> Notice::instance;

void Notice::Fields(Engine::FieldIO& io) {
    io("panel", panel);
    io("tMessage", tMessage);
    io("duration", duration);
}

void Notice::Awake() {
    VLBehaviour::Awake();
    instance = this;
    if (panel) panel->SetActive(false);
}

void Notice::Say(const std::string& key) {
    if (instance)
        instance->Show(key);
    else
        Engine::Log::Info("no notice in the scene for the message \"" + key + "\"");
}

void Notice::Show(const std::string& key) {
    _lastKey = key;
    if (tMessage) tMessage->text = GameTexts::Get(key, {}, GetNode());
    if (panel) panel->SetActive(true);
    // Without this the earlier timer would cut a new message short: at a duration of 2 s, one
    // shown 1.5 s after another would vanish after 0.5 s.
    if (_hide) StopSequence(_hide);
    _hide = StartSequence(_InvokeCallback(duration, [this] {
        if (panel) panel->SetActive(false);
    }));
}

} // namespace Velmora
