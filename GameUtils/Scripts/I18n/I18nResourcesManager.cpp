/*
 * Finds the translation files by name at start and parses a language's file the first time that
 * language is asked for. Load builds the list of codes, Read fills an entry on demand and
 * remembers the outcome, and the public lookups go through Read. The game's table is completed
 * with the texts of a base table of the same code.
 */
#include "GameUtils/Scripts/I18n/I18nResourcesManager.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Render/Texture.h"
#include "Engine/Resources/Resource.h"
#include "Engine/Resources/Resources.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Velmora::GameUtils {

void I18nResourcesManager::Awake() {
    Load();
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::Parse(const std::string& json,
                                                                       const std::string& path) {
    // The false argument turns exceptions off, so malformed text yields a discarded value that the
    // next test catches.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Error("[VLManager.i18nManager] translation file is not a JSON object of texts", path);
        return std::nullopt;
    }
    Table table;
    for (auto& [key, value] : parsed.items()) {
        // One entry of the wrong type is logged and skipped; the other texts of the file stay
        // usable.
        if (value.is_string())
            table[key] = value.get<std::string>();
        else
            Engine::Log::Error("[VLManager.i18nManager] translation of \"" + key + "\" is not a text", path);
    }
    return table;
}

void I18nResourcesManager::Load() {
    tables_.clear();
    for (const std::string& path : Engine::Resources::List("I18n", Engine::TextAsset::Extensions)) {
        // "I18n/FR" gives "FR". With no slash, npos + 1 wraps to 0 and the whole path is the code.
        std::string code = path.substr(path.find_last_of('/') + 1);
        // Compares with the previous entry alone, so files sharing a code collapse into one when
        // they are listed side by side.
        if (tables_.empty() || tables_.back().code != code) tables_.push_back({code, false, std::nullopt});
    }
}

const I18nResourcesManager::Table* I18nResourcesManager::Read(Entry& entry) const {
    if (!entry.read) {
        // Set before loading, so a missing or malformed file is not tried and logged again at the
        // next lookup.
        entry.read = true;
        if (auto file = AResourcesManager::Load<Engine::TextAsset>("I18n/" + entry.code))
            entry.table = Parse(file->Text(), "I18n/" + entry.code);
        // A base table only completes a game table; by itself it does not make a language
        // available.
        if (entry.table) {
            if (auto base = AResourcesManager::Load<Engine::TextAsset>("I18nBase/" + entry.code)) {
                if (std::optional<Table> baseTable = Parse(base->Text(), "I18nBase/" + entry.code))
                    entry.table->merge(*baseTable); // keys the game's table has keep the game's text
            }
        }
    }
    // The pointer leads into tables_, so it must not be kept across a call to Load, which clears
    // them.
    return entry.table ? &*entry.table : nullptr;
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) const {
    auto it = std::find_if(tables_.begin(), tables_.end(), [&](const Entry& e) { return e.code == lang; });
    return it == tables_.end() ? nullptr : Read(*it);
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang,
                                            const Engine::Node* debugObject) const {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    if (auto it = table->find(key); it != table->end()) return it->second;
    // An empty table returns keys silently; one that has texts but lacks this key logs the gap.
    if (!table->empty())
        Engine::Log::Error("[VLManager.i18nManager] Couldn't find the " + lang + " translation for \"" + key +
                               "\"",
                           debugObject ? debugObject->Name() : std::string());
    return key;
}

std::shared_ptr<Engine::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) const {
    return AResourcesManager::Load<Engine::Sprite>("Sprites/I18n/" + lang);
}

std::vector<std::string> I18nResourcesManager::Languages() const {
    std::vector<std::string> out;
    for (Entry& entry : tables_)
        if (Read(entry)) out.push_back(entry.code);
    return out;
}

} // namespace Velmora::GameUtils
