#pragma once
#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Velmora {

// Typed loader of the resources packed with the application. Templates load as their root's
// component of type T (an inert template, copied with Instantiate); pictures, clips, texts and
// data assets load as shared resources. Missing resources read as none; nothing throws.
class AResourcesManager {
public:
    template <class T>
    using Result = std::conditional_t<std::is_base_of_v<Engine::Resource, T>, std::shared_ptr<T>, T*>;

    template <class T> static Result<T> Load(const std::string& path);
    // Every resource of type T directly in folder path, by name; logs the count.
    template <class T> static std::map<std::string, Result<T>> LoadDictionary(const std::string& path);
    // path + "0", path + "1", ... from startIndex up to the first missing one; logs the count.
    template <class T>
    static std::vector<Result<T>> LoadIterator(const std::string& path, int startIndex = 0);
    // The text resource file parsed as JSON into a T (defined in AResourcesManagerJson.h).
    template <class T> static T LoadJson(const std::string& file);

    template <class T> static void DebugCheckNbResources(const std::string& /*path*/, int /*nb*/) {}
    static void UnloadUnusedAssets();
    // "[GameUtils - Ressource Loader] " + message, when the configuration's resource log is on
    // (or outside the running game, for tools).
    static void DebugLog(const std::string& message);
    static std::string TypeNameOf(const char* mangled);

private:
    template <class T> static std::string TypeName() {
        if constexpr (requires { T::StaticTypeName(); })
            return T::StaticTypeName();
        else
            return TypeNameOf(typeid(T).name());
    }
    template <class T> static std::vector<std::string> ListFolder(const std::string& path) {
        if constexpr (std::is_base_of_v<Engine::Resource, T>)
            return Engine::Resources::List(path, T::Extensions);
        else
            return Engine::Resources::List(path, TemplateExtensions);
    }
    static constexpr const char* TemplateExtensions[] = {".json"};
    static void LogLoaded(const std::string& path, size_t count, const std::string& typeName);
};

template <class T> AResourcesManager::Result<T> AResourcesManager::Load(const std::string& path) {
    if constexpr (std::is_base_of_v<Engine::Resource, T>) {
        return Engine::Resources::Load<T>(path);
    } else if constexpr (std::is_same_v<T, Engine::Node>) {
        return Engine::Resources::LoadTemplate(path);
    } else {
        static_assert(std::is_base_of_v<Engine::Component, T>,
                      "Load<T>: T is a resource or a component type");
        Engine::Node* root = Engine::Resources::LoadTemplate(path);
        return root ? root->GetComponent<T>() : nullptr;
    }
}

template <class T>
std::map<std::string, AResourcesManager::Result<T>>
AResourcesManager::LoadDictionary(const std::string& path) {
    std::map<std::string, Result<T>> out;
    for (const std::string& resourcePath : ListFolder<T>(path)) {
        if (auto loaded = Load<T>(resourcePath)) {
            std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
            out[name] = loaded; // a later one of the same name replaces an earlier one
        }
    }
    LogLoaded(path, out.size(), TypeName<T>());
    return out;
}

template <class T>
std::vector<AResourcesManager::Result<T>> AResourcesManager::LoadIterator(const std::string& path,
                                                                          int startIndex) {
    std::vector<Result<T>> out;
    for (int i = startIndex;; ++i) {
        auto loaded = Load<T>(path + std::to_string(i));
        if (!loaded) break;
        out.push_back(loaded);
    }
    LogLoaded(path, out.size(), TypeName<T>());
    return out;
}

} // namespace Velmora
