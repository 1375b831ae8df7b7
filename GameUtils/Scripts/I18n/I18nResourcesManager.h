#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
class Sprite;
} // namespace Engine

namespace Velmora::GameUtils {

// The translation tables, one per language code: the game's file "I18n/" + code, completed by
// the tool kit's base file "I18nBase/" + code for the keys the game's file does not have. The
// codes are found when the component is created; a table is read on its first use, so a run
// holds only the tables it shows (a malformed one is logged then and counts as missing). The
// flags are loaded on request.
class I18nResourcesManager : public BaseManager {
    ENGINE_COMPONENT(I18nResourcesManager)
public:
    using Table = std::map<std::string, std::string>;

    void Awake() override;
    void Load();

    // The table of lang, read now if it was not; null when there is none or it is malformed.
    const Table* GetStrings(const std::string& lang) const;
    // The text of key in lang's table (possibly empty); key itself when there is no such table
    // or the table lacks it, the latter logged when the table is not empty (debugObject names
    // the asking node in the log line).
    std::string GetString(const std::string& key, const std::string& lang,
                          const Engine::Node* debugObject = nullptr) const;
    // The flag "Sprites/I18n/" + lang; null when missing.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& lang) const;
    // The codes whose tables can be read, by name (reads every table not read yet).
    std::vector<std::string> Languages() const;

    // A JSON object of text members; nullopt (logged, with the file's path) when the text is not
    // one. Members that are not texts are skipped with a log line.
    static std::optional<Table> Parse(const std::string& json, const std::string& path);

private:
    // A language's table once read; nullopt after reading when it is malformed.
    struct Entry {
        std::string code;
        bool read = false;
        std::optional<Table> table;
    };
    const Table* Read(Entry& entry) const;

    mutable std::vector<Entry> tables_; // by code, sorted
};

} // namespace Velmora::GameUtils
