#include "GameUtils/Scripts/I18n/I18nElement.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

namespace {
I18nManager* Manager() {
    VLManager* root = BaseManager::VLMANAGER.Get();
    return root ? root->i18nManager.Get() : nullptr;
}
} // namespace

void I18nElement::Awake() {
    Engine::Text* text = GetNode()->GetComponent<Engine::Text>();
    if (!text) {
        Engine::Log::Error("Text component not found for translation", GetNode()->Name());
        return;
    }
    _text = text;
    _key = text->text;
    // An empty text has nothing to translate (the code fills it in).
    if (_key.empty()) return;
    UpdateText();
    if (I18nManager* manager = Manager()) manager->AddElement(this);
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* manager = Manager()) manager->DelElement(this);
}

void I18nElement::UpdateText() {
    // Without the tool kit (tools, some tests) the key, written in English, stays.
    if (Engine::Text* text = _text.Get(); text && Manager())
        text->text = Manager()->GetString(_key, GetNode());
}

} // namespace Velmora::GameUtils
