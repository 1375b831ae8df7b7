/*
 * Turns each caller key into a stored key and passes the call to the settings store that is
 * current at that moment; nothing is cached between calls. Reads quietly fall back to the caller's
 * default without a store, while writes get the store from WritableStore, which logs the loss and
 * returns null. The boolean methods and AddInt are built on GetInt and SetInt, so they follow the
 * same rules.
 */
#include "GameUtils/Scripts/Abstracts/ADataManager.h"

#include "Engine/Log.h"
#include "Engine/Store/SettingsStore.h"

#include <limits>

namespace Velmora {
namespace {

constexpr std::string_view LogContext = "ADataManager";

// The store for a write; logs what is lost when there is none. An empty key stands for every entry (a stored
// key is never empty).
Engine::SettingsStore* WritableStore(std::string_view storedKey, std::string_view verb) {
    Engine::SettingsStore* store = Engine::SettingsStore::Current();
    if (!store) {
        // The log then reads "'LEVEL1' not written" for one key and "entries not saved" for the
        // whole store.
        const std::string what = storedKey.empty() ? "entries" : "'" + std::string(storedKey) + "'";
        Engine::Log::Error("No settings store is open: " + what + " not " + std::string(verb), LogContext);
    }
    return store;
}

} // namespace

// Both _prefix and _version are part of the stored name, so changing either leaves existing
// entries unread under their old names. The version digits also keep the result from being empty,
// which WritableStore relies on.
std::string ADataManager::GetKey(std::string_view key) {
    std::string stored(_prefix);
    stored += key;
    stored += std::to_string(_version);
    return stored;
}

bool ADataManager::HasKey(std::string_view key) {
    const auto* store = Engine::SettingsStore::Current();
    return store && store->HasKey(GetKey(key));
}

void ADataManager::DeleteKey(std::string_view key) {
    const std::string stored = GetKey(key);
    if (auto* store = WritableStore(stored, "deleted")) store->DeleteKey(stored);
}

void ADataManager::DeleteAll(bool forceDeletion) {
    if (!forceDeletion) return;
    if (auto* store = WritableStore({}, "deleted")) store->DeleteAll();
}

void ADataManager::ForceSave() {
    if (auto* store = WritableStore({}, "saved")) store->Flush();
}

int ADataManager::GetInt(std::string_view key, int defaultValue) {
    const auto* store = Engine::SettingsStore::Current();
    return store ? store->GetInt(GetKey(key), defaultValue) : defaultValue;
}

void ADataManager::SetInt(std::string_view key, int value) {
    const std::string stored = GetKey(key);
    if (auto* store = WritableStore(stored, "written")) store->SetInt(stored, value);
}

int ADataManager::AddInt(std::string_view key, int amount, int defaultValue) {
    int sum = 0;
    // Overflow can only go in the direction of amount, so its sign picks the limit: 2147483647
    // plus 5 stays 2147483647.
    if (__builtin_add_overflow(GetInt(key, defaultValue), amount, &sum))
        sum = amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    SetInt(key, sum);
    return sum;
}

bool ADataManager::GetBool(std::string_view key, bool defaultValue) {
    // An entry of 2 reads as false even when the default is true, since the default counts only
    // when there is no entry.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ADataManager::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

float ADataManager::GetFloat(std::string_view key, float defaultValue) {
    const auto* store = Engine::SettingsStore::Current();
    return store ? store->GetFloat(GetKey(key), defaultValue) : defaultValue;
}

void ADataManager::SetFloat(std::string_view key, float value) {
    const std::string stored = GetKey(key);
    if (auto* store = WritableStore(stored, "written")) store->SetFloat(stored, value);
}

std::string ADataManager::GetString(std::string_view key, std::string_view value) {
    const auto* store = Engine::SettingsStore::Current();
    return store ? store->GetString(GetKey(key), value) : std::string(value);
}

void ADataManager::SetString(std::string_view key, std::string_view value) {
    const std::string stored = GetKey(key);
    if (auto* store = WritableStore(stored, "written")) store->SetString(stored, value);
}

} // namespace Velmora
