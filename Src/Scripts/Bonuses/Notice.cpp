#include "Src/Scripts/Bonuses/Notice.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Text.h"
#include "Src/Scripts/Utils/Translate.h"

#include <nlohmann/json.hpp>

namespace Velmora {

Engine::Ref<Notice> Notice::instance;

void Notice::Fields(Engine::FieldIO& io) {
    io("panel", panel);
    io("tMessage", tMessage);
    io("messages", messages);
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

std::string Notice::Text(const std::string& key) const {
    auto table = Engine::Resources::LoadJsonData(messages);
    if (table && table->is_object()) {
        auto entry = table->find(key);
        if (entry != table->end() && entry->is_string()) return entry->get<std::string>();
    }
    Engine::Log::Error("message \"" + key + "\" is missing from \"" + messages + "\"");
    return key;
}

void Notice::Show(const std::string& key) {
    _lastKey = key;
    if (tMessage) tMessage->text = Translate(Text(key), GetNode());
    if (panel) panel->SetActive(true);
    if (_hide) StopSequence(_hide);
    _hide = StartSequence(_InvokeCallback(duration, [this] {
        if (panel) panel->SetActive(false);
    }));
}

} // namespace Velmora
