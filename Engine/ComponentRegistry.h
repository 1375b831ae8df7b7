#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;

// Component types by name, so templates can create them. Each layer registers its types once
// at start-up (see the layer's Register*Components function).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T> static void Register() {
        Add(T::StaticTypeName(), [] { return std::unique_ptr<Component>(new T()); });
    }
    static void Add(const std::string& name, Factory factory);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

// Registers the engine's own component types; safe to call more than once.
void RegisterEngineComponents();

} // namespace Engine
