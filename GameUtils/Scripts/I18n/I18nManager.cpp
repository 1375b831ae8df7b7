/*
 * Keeps the chosen language in the player data and turns keys into texts by asking the resources
 * manager for that language's table. A change of language runs through SetLanguage, which stores
 * the code, lets the registered elements fetch their texts again and then tells the listeners.
 * Elements reach this manager through the root, so Awake has to publish it there before they can
 * translate or register. Lookups degrade in steps: with no data manager the language is EN, and
 * with no table or no entry the key itself is shown.
 */
#include "GameUtils/Scripts/I18n/I18nManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "GameUtils/Scripts/I18n/I18nElement.h"
#include "GameUtils/Scripts/I18n/I18nResourcesManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <algorithm>

namespace Velmora::GameUtils {

using Engine::SystemLanguage;

namespace {
// Shared by the whole process and not tied to a manager, so a value set by one test stays in force
// until it is replaced or cleared with nullopt.
std::optional<SystemLanguage> g_systemLanguageOverride;
} // namespace

void I18nManager::Fields(Engine::FieldIO& io) {
    io("i18NResourcesManager", i18NResourcesManager);
}

void I18nManager::Awake() {
    // Must come before InitLanguage: the refresh and the listeners it triggers may look the
    // manager up through the root. An element whose Awake runs before this line keeps its key as
    // text and is not registered.
    if (VLManager* root = VLMANAGER.Get()) root->i18nManager = this;
    InitLanguage();
}

// The result has to match a translation file's name exactly. Some languages borrow a related
// table: Basque and Catalan give ES, Belarusian and Ukrainian give RU, and the three Chinese
// values share ZH.
std::string I18nManager::LanguageCode(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Afrikaans:
        return "AF";
    case SystemLanguage::Arabic:
        return "AR";
    case SystemLanguage::Basque:
        return "ES";
    case SystemLanguage::Belarusian:
        return "RU";
    case SystemLanguage::Bulgarian:
        return "BG";
    case SystemLanguage::Catalan:
        return "ES";
    case SystemLanguage::Chinese:
        return "ZH";
    case SystemLanguage::Czech:
        return "CS";
    case SystemLanguage::Danish:
        return "DA";
    case SystemLanguage::Dutch:
        return "NL";
    case SystemLanguage::English:
        return "EN";
    case SystemLanguage::Estonian:
        return "ET";
    case SystemLanguage::Faroese:
        return "FO";
    case SystemLanguage::Finnish:
        return "FI";
    case SystemLanguage::French:
        return "FR";
    case SystemLanguage::German:
        return "DE";
    case SystemLanguage::Greek:
        return "EL";
    case SystemLanguage::Hebrew:
        // IW, like IN for Indonesian below, is the older ISO 639 code; a table named HE or ID
        // would not be found from here.
        return "IW";
    case SystemLanguage::Hungarian:
        return "HU";
    case SystemLanguage::Icelandic:
        return "IS";
    case SystemLanguage::Indonesian:
        return "IN";
    case SystemLanguage::Italian:
        return "IT";
    case SystemLanguage::Japanese:
        return "JA";
    case SystemLanguage::Korean:
        return "KO";
    case SystemLanguage::Latvian:
        return "LV";
    case SystemLanguage::Lithuanian:
        return "LT";
    case SystemLanguage::Norwegian:
        return "NO";
    case SystemLanguage::Polish:
        return "PL";
    case SystemLanguage::Portuguese:
        return "PT";
    case SystemLanguage::Romanian:
        return "RO";
    case SystemLanguage::Russian:
        return "RU";
    case SystemLanguage::SerboCroatian:
        return "SH";
    case SystemLanguage::Slovak:
        return "SK";
    case SystemLanguage::Slovenian:
        return "SL";
    case SystemLanguage::Spanish:
        return "ES";
    case SystemLanguage::Swedish:
        return "SV";
    case SystemLanguage::Thai:
        return "TH";
    case SystemLanguage::Turkish:
        return "TR";
    case SystemLanguage::Ukrainian:
        return "RU";
    case SystemLanguage::Vietnamese:
        return "VI";
    case SystemLanguage::ChineseSimplified:
        return "ZH";
    case SystemLanguage::ChineseTraditional:
        return "ZH";
    // These two take the default after the switch. With no default label, a compiler can warn when
    // the enumeration gains a value that has no case.
    case SystemLanguage::Hindi:
    case SystemLanguage::Unknown:
        break;
    }
    return DEFAULT_LANGUAGE;
}

void I18nManager::OverrideSystemLanguage(std::optional<SystemLanguage> language) {
    g_systemLanguageOverride = language;
}

void I18nManager::InitLanguage() {
    VLManager* root = VLMANAGER.Get();
    // A stored language wins over the system's, so changing the device's language later has no
    // effect here. Without a data manager there is nowhere to store a choice.
    if (!root || !root->dataManager || root->dataManager->HasLanguage()) return;
    SystemLanguage system = g_systemLanguageOverride.value_or(Engine::GetSystemLanguage());
    SetLanguage(LanguageCode(system));
}

std::string I18nManager::StoredLanguage() const {
    VLManager* root = VLMANAGER.Get();
    return root && root->dataManager ? root->dataManager->GetLanguage() : DEFAULT_LANGUAGE;
}

std::string I18nManager::GetString(const std::string& key, const Engine::Node* debugObject) const {
    if (!i18NResourcesManager) return key;
    std::string text = i18NResourcesManager->GetString(key, StoredLanguage(), debugObject);
    // An empty translation counts as missing, so the player sees the key and not a blank text.
    return text.empty() ? key : text;
}

std::string I18nManager::Format(const std::string& key, const std::string& argument,
                                const Engine::Node* debugObject) const {
    std::string text = GetString(key, debugObject);
    // Replaces the first marker alone, 3 being the length of "{0}". With "Level {0}" and "7", at
    // is 6 and the result is "Level 7"; a text with no marker comes back unchanged and the
    // argument is unused.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

std::string I18nManager::GetLanguage() const {
    std::string lang = StoredLanguage();
    // If FO is stored but has no table, this answers EN while GetString still looks under FO and
    // returns keys.
    return i18NResourcesManager && i18NResourcesManager->GetStrings(lang) ? lang : DEFAULT_LANGUAGE;
}

void I18nManager::SetLanguage(const std::string& lang) {
    // Stored before the refresh because UpdateText reads the language back through StoredLanguage;
    // the other order would show the old language again.
    if (VLManager* root = VLMANAGER.Get(); root && root->dataManager) root->dataManager->SetLanguage(lang);
    auto elements = _elements; // an update may add or remove elements
    for (auto& element : elements)
        if (element) element->UpdateText();
    onChange.Invoke("I18nManager");
}

std::shared_ptr<Engine::Sprite> I18nManager::GetLangSprite(const std::string& lang) const {
    return i18NResourcesManager ? i18NResourcesManager->GetSprite(lang) : nullptr;
}

std::shared_ptr<Engine::Sprite> I18nManager::GetCurrentSprite() const {
    return GetLangSprite(GetLanguage());
}

std::vector<std::string> I18nManager::Languages() const {
    return i18NResourcesManager ? i18NResourcesManager->Languages() : std::vector<std::string>{};
}

void I18nManager::AddElement(I18nElement* element) {
    // Duplicates are not filtered: an element added twice is refreshed twice, and DelElement
    // removes both entries.
    if (element) _elements.emplace_back(element);
}

void I18nManager::DelElement(I18nElement* element) {
    // The same pass also sweeps out references whose element no longer exists.
    std::erase_if(_elements, [&](const Engine::Ref<I18nElement>& e) { return !e || e.Get() == element; });
}

} // namespace Velmora::GameUtils
