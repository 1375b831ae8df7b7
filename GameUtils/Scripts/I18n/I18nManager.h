#pragma once
#include "Engine/Device/SystemLanguage.h"
#include "Engine/ListenerList.h"
#include "Engine/Object.h"
#include "GameUtils/Scripts/BaseManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
class Sprite;
} // namespace Engine

namespace Velmora::GameUtils {

class I18nElement;
class I18nResourcesManager;

// The current language (a two-letter code persisted by the player data, taken from the system's
// language on the very first start), the lookup of translated texts, and the live localised
// texts, refreshed together whenever the language changes.
class I18nManager : public BaseManager {
    ENGINE_COMPONENT(I18nManager)
public:
    static constexpr const char* DEFAULT_LANGUAGE = "EN";

    Engine::Ref<I18nResourcesManager> i18NResourcesManager;
    // Raised after every change of language, once the localised texts show it.
    Engine::ListenerList<> onChange;

    void Fields(Engine::FieldIO& io) override;
    // Stores itself in the root, then chooses the first language.
    void Awake() override;

    // The translation of key in the stored language, or key itself when there is none (or it
    // is empty). Unlike GetLanguage(), a stored language without a table is not replaced by EN.
    std::string GetString(const std::string& key, const Engine::Node* debugObject = nullptr) const;
    // GetString of key with "{0}" replaced by argument.
    std::string Format(const std::string& key, const std::string& argument,
                       const Engine::Node* debugObject = nullptr) const;
    // The stored language when its table is loaded, otherwise EN.
    std::string GetLanguage() const;
    // Stores lang (without checking it has a table), refreshes every registered text in
    // registration order, then raises onChange.
    void SetLanguage(const std::string& lang);
    std::shared_ptr<Engine::Sprite> GetLangSprite(const std::string& lang) const;
    std::shared_ptr<Engine::Sprite> GetCurrentSprite() const;
    // The loaded languages, in load order.
    std::vector<std::string> Languages() const;

    void AddElement(I18nElement* element);
    void DelElement(I18nElement* element);

    // On a first start (no stored language), stores the code of the system's language.
    void InitLanguage();
    // The code the first start stores for a system language.
    static std::string LanguageCode(Engine::SystemLanguage language);
    // Tests only: the system language InitLanguage reads; nullopt asks the device again.
    static void OverrideSystemLanguage(std::optional<Engine::SystemLanguage> language);

private:
    std::string StoredLanguage() const;
    std::vector<Engine::Ref<I18nElement>> _elements;
};

} // namespace Velmora::GameUtils
