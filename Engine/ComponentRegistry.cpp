/*
 * Keeps a process-wide table from type name to factory, which registration fills and creation by
 * name reads.
 */
#include "Engine/ComponentRegistry.h"

#include "Engine/Component.h"

#include <map>

namespace Engine {
namespace {
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    // Built on first use, so registering during static initialisation works whatever the order of
    // the source files.
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}
} // namespace

void ComponentRegistry::Add(const std::string& name, Factory factory) {
    // A name registered twice keeps the later factory.
    Factories()[name] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Factories().find(name);
    // An unknown name gives null, so callers must check the result.
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
    return Factories().count(name) != 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, _] : Factories())
        names.push_back(name);
    return names;
}

} // namespace Engine
