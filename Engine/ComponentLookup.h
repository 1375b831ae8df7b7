#pragma once
#include "Engine/Node.h"

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

// Node::GetComponent<T>() for the lookups made on every node of the UI layout walks, many times
// a frame: whether a dynamic type is a T is remembered per type, so a miss costs a hash lookup
// instead of a failed dynamic_cast (a walk of the class tree with a name comparison per step).
template <class T> T* FindComponent(const Node& node) {
    static_assert(std::is_base_of_v<Component, T>);
    static thread_local std::unordered_map<const std::type_info*, bool> isKind;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        const std::type_info* type = &typeid(*c);
        auto known = isKind.find(type);
        if (known == isKind.end()) known = isKind.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        if (known->second && c->IsAlive()) return static_cast<T*>(c);
    }
    return nullptr;
}

} // namespace Engine
