/*
 * Holds the untemplated part of the resource loader: unloading, the resource log, and the type
 * names it prints.
 */
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"

#include "Engine/World.h"
#include "GameUtils/Scripts/VLManager.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Velmora {

void AResourcesManager::UnloadUnusedAssets() {
    Engine::Resources::UnloadUnused();
}

void AResourcesManager::DebugLog(const std::string& message) {
    bool playing = Engine::World::Current() != nullptr;
    auto* root = GameUtils::VLManager::VLMANAGER.Get();
    // A missing root or configuration counts as log off, so a running game then stays silent.
    bool enabled = root && root->vlConfig && (root->vlConfig->activeLogs & GameUtils::GUResourceLoad);
    if (!playing || enabled) Engine::Log::Info("[GameUtils - Ressource Loader] " + message);
}

void AResourcesManager::LogLoaded(const std::string& path, size_t count, const std::string& typeName) {
    DebugLog("[" + path + "] : " + std::to_string(count) + " " + typeName + " load !");
}

std::string AResourcesManager::TypeNameOf(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence the free once the text is copied; if it fails,
    // the mangled name is used. "Velmora::GameUtils::AdData" ends as "AdData".
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace Velmora
