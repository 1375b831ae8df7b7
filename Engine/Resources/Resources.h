#pragma once
#include "Engine/Resources/Resource.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Node;

// The game's data files, read by path relative to the resource root.
// Paths are confined to the root: an absolute path or one with a ".." segment loads nothing.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // False (with an error log) for absolute paths, ".." segments and backslashes.
    static bool IsSafePath(const std::string& path);
    // File for path with one of the extensions (the path may also carry its own extension).
    static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                        std::span<const char* const> extensions);
    // Resource paths (without extension) of the files directly in folder, sorted by name.
    static std::vector<std::string> List(const std::string& folder, std::span<const char* const> extensions);

    static std::shared_ptr<TextAsset> LoadText(const std::string& path);
    // Parsed JSON of a text resource; null when missing or malformed (logged).
    static std::shared_ptr<const nlohmann::ordered_json> LoadJsonData(const std::string& path);
    // Root node of a template: built once, kept inert outside any scene, shared.
    static Node* LoadTemplate(const std::string& path);
    static bool IsTemplate(const Node* node);

    // Typed, cached load for a resource kind T (with T::Extensions and T::LoadFromFile).
    template <class T> static std::shared_ptr<T> Load(const std::string& path);

    // Drops cached resources nobody else holds.
    static void UnloadUnused();
    static void ClearCache();
    // For a resource file that changed: drops what is cached of path (path as it is loaded, of any
    // kind) and every template, since any may refer to it; other pictures, sounds and texts stay.
    static void Forget(const std::string& path);

private:
    using Loader = std::function<std::shared_ptr<Resource>(const std::filesystem::path&)>;
    static std::shared_ptr<Resource> LoadCached(std::type_index type, const std::string& path,
                                                std::span<const char* const> extensions,
                                                const Loader& loader);
};

template <class T> std::shared_ptr<T> Resources::Load(const std::string& path) {
    auto r = LoadCached(
        std::type_index(typeid(T)), path, T::Extensions,
        [](const std::filesystem::path& file) -> std::shared_ptr<Resource> { return T::LoadFromFile(file); });
    return std::static_pointer_cast<T>(r);
}

} // namespace Engine
