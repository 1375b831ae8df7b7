/*
 * Keeps one process-wide table from service name to factory, filled by Register and searched by
 * Create.
 */
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"

#include <map>

namespace Velmora::GameUtils {

namespace {
std::map<std::string, AdsMediationServices::Factory>& Factories() {
    // Built on first use, so Register also works from another file's static initialiser.
    static std::map<std::string, AdsMediationServices::Factory> factories;
    return factories;
}
} // namespace

void AdsMediationServices::Register(const std::string& name, Factory factory) {
    Factories()[name] = std::move(factory);
}

void AdsMediationServices::Unregister(const std::string& name) {
    Factories().erase(name);
}

std::unique_ptr<AdsMediationService> AdsMediationServices::Create(const std::string& name,
                                                                  Engine::Node& parent) {
    auto it = Factories().find(name);
    // Calling an empty std::function would throw, so an empty factory counts as not registered.
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second(parent);
}

} // namespace Velmora::GameUtils
