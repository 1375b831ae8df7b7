/*
 * Fills one entry of a language list and wires its button. Init takes the flag and the name from
 * the tables reached through the root's language manager, then binds the press; MarkCurrent
 * compares the entry's code with the manager's language. Without a manager, flag and name stay
 * unchanged and the mark is hidden.
 */
#include "GameUtils/Scripts/I18n/LangSelector.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/I18n/I18nResourcesManager.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

namespace {
I18nManager* Manager() {
    VLManager* root = VLManager::VLMANAGER.Get();
    return root ? root->i18nManager.Get() : nullptr;
}
} // namespace

void LangSelector::Fields(Engine::FieldIO& io) {
    io("bLang", bLang);
    io("icon", icon);
    io("tName", tName);
    io("current", current);
}

void LangSelector::Init(const std::string& lang, std::function<void()> onChoose) {
    _lang = lang;
    I18nManager* manager = Manager();
    I18nResourcesManager* tables = manager ? manager->i18NResourcesManager.Get() : nullptr;
    if (icon && tables) icon->sprite = tables->GetSprite(lang);
    if (tName && tables) tName->text = tables->GetString(NAME_KEY, lang, GetNode());
    MarkCurrent();
    if (!bLang) return;
    // Earlier listeners go first, so that after a second Init one press does not choose twice.
    bLang->RemoveAllListeners();
    bLang->AddListener([this, onChoose = std::move(onChoose)] {
        // The manager is looked up at press time, and the language is set before onChoose runs.
        if (I18nManager* m = Manager()) m->SetLanguage(_lang);
        if (onChoose) onChoose();
    });
}

void LangSelector::MarkCurrent() {
    const I18nManager* manager = Manager();
    const bool inUse = manager && manager->GetLanguage() == _lang;
    if (current && current->ActiveSelf() != inUse) current->SetActive(inUse);
}

} // namespace Velmora::GameUtils
