#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Node;
class Sprite;
} // namespace Engine

namespace Velmora::GameUtils {

// The translation tables, one per language code: the game's file "I18n/" + code, completed by
// the tool kit's base file "I18nBase/" + code for the keys the game's file does not have.
// Loaded once, when the component is created; the flags are loaded on request.
class I18nResourcesManager : public BaseManager {
    ENGINE_COMPONENT(I18nResourcesManager)
public:
    using Table = std::map<std::string, std::string>;

    // By language code, in load order.
    std::vector<std::pair<std::string, Table>> i18ns;

    void Awake() override;
    void Load();

    // The table of lang, or null when it is not loaded.
    const Table* GetStrings(const std::string& lang) const;
    // The text of key in lang's table (possibly empty); key itself when there is no such table
    // or the table lacks it, the latter logged when the table is not empty (debugObject names
    // the asking node in the log line).
    std::string GetString(const std::string& key, const std::string& lang,
                          const Engine::Node* debugObject = nullptr) const;
    // The flag "Sprites/I18n/" + lang; null when missing.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& lang) const;
    // The loaded codes, in load order.
    std::vector<std::string> Languages() const;

    // A JSON object of text members; nullopt (logged, with the file's path) when the text is not
    // one. Members that are not texts are skipped with a log line.
    static std::optional<Table> Parse(const std::string& json, const std::string& path);
};

} // namespace Velmora::GameUtils
