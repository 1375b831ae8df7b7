#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

// Static facility over the process's settings store (Engine::SettingsStore::Current()) through which the game
// and the tool kit persist values between launches. Every caller key is stored under GetKey(key); booleans
// are integer entries holding 1 or 0; objects are string entries holding their JSON text.
//
// Reads without an entry give the caller's default. Writes never throw: a store the device refuses keeps
// them in memory for the run (see Engine::SettingsStore), so the caller's flow always goes on. With no
// current store, reads give defaults and writes are logged and dropped.
// Main loop only.
class ADataManager {
public:
    ADataManager() = delete;

    // _prefix + key + _version in decimal: "LEVEL" is stored as "LEVEL1", "Monster1" as "Monster11".
    static std::string GetKey(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Empties the whole store, entries not written through here included, but only when forceDeletion.
    static void DeleteAll(bool forceDeletion);
    // Has the store write its contents to the device now.
    static void ForceSave();

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    // Stores the integer plus amount, saturated at the limits of an int (a counter never wraps), and
    // returns it.
    static int AddInt(std::string_view key, int amount, int defaultValue);
    // True exactly when the integer entry holds 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view value);
    static void SetString(std::string_view key, std::string_view value);

    // Defined in ADataManagerObjects.h (which pulls in nlohmann-json); include it where these are used.
    // GetObject parses the string entry, or the JSON text `value` when there is none, into a T. JSON null
    // gives std::nullopt; invalid JSON throws nlohmann's parse_error, JSON of the wrong shape its type_error.
    template <typename T> static std::optional<T> GetObject(std::string_view key, std::string_view value);
    template <typename T> static void SetObject(std::string_view key, const T& value);

private:
    static constexpr int _version = 1;
    static constexpr std::string_view _prefix = "";
};

} // namespace Velmora
