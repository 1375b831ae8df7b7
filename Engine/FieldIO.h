#pragma once
#include "Engine/Color.h"
#include "Engine/Object.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Node;
class Resource;
class TemplateContext;

// Reads a component's fields from template data or writes them out for a copy. A component's
// Fields() names each field once; the same list serves both directions. Missing fields keep
// the component's own initial value; so does a value of the wrong type or out of the field's
// range, with an error naming the resource and the field (scope is the component's type).
class FieldIO {
public:
    FieldIO(nlohmann::ordered_json& data, bool reading, TemplateContext& context, std::string scope = {});

    bool Reading() const { return reading_; }
    bool Writing() const { return !reading_; }

    // An empty name means the current value itself (an element of an array).
    void operator()(const char* name, int& value);
    void operator()(const char* name, unsigned& value);
    void operator()(const char* name, long long& value);
    void operator()(const char* name, float& value);
    void operator()(const char* name, double& value);
    void operator()(const char* name, bool& value);
    void operator()(const char* name, std::string& value);
    void operator()(const char* name, glm::vec2& value);
    void operator()(const char* name, glm::vec3& value);
    void operator()(const char* name, glm::vec4& value);
    void operator()(const char* name, glm::quat& value); // also reads Euler angles in degrees
    void operator()(const char* name, Color& value);

    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& value) {
        int i = static_cast<int>(value);
        (*this)(name, i);
        if (reading_) value = static_cast<E>(i);
    }

    // Reference to a node or component: in the same template, in another resource, or live.
    template <class T>
    requires std::is_base_of_v<Object, T>
    void operator()(const char* name, Ref<T>& value) {
        Object* current = value.Get();
        ObjectRef(
            name, current, [](Object* o) -> Object* { return dynamic_cast<T*>(o); },
            [&value](Object* o) { value = Ref<T>(dynamic_cast<T*>(o)); }, WantsNode<T>());
    }

    // Shared resource (picture, sound clip, text asset) by path.
    template <class T>
    requires std::is_base_of_v<Resource, T>
    void operator()(const char* name, std::shared_ptr<T>& value) {
        std::shared_ptr<Resource> r = value;
        ResourceRef(name, r, [](const std::string& path) { return LoadResource<T>(path); });
        if (reading_) value = std::dynamic_pointer_cast<T>(r);
    }

    template <class T> void operator()(const char* name, std::vector<T>& values) {
        size_t n = values.size();
        if (!BeginArray(name, n)) return;
        if (reading_) {
            // Refs resolve after the whole template is built and hold the element's address.
            values.clear();
            values.resize(n);
        }
        for (size_t i = 0; i < n; ++i) {
            EnterElement(i);
            (*this)("", values[i]);
            LeaveElement();
        }
        EndArray();
    }

    // Nested value record with its own Fields(FieldIO&).
    template <class R>
    requires requires(R r, FieldIO& io) {
        r.Fields(io);
    } &&(!std::is_base_of_v<Object, R>)void operator()(const char* name, R& record) {
        if (!BeginRecord(name)) return;
        record.Fields(*this);
        EndRecord();
    }

private:
    template <class T> static std::shared_ptr<Resource> LoadResource(const std::string& path);
    template <class T> static constexpr bool WantsNode() { return std::is_same_v<T, Node>; }

    void ObjectRef(const char* name, Object* current, Object* (*cast)(Object*),
                   std::function<void(Object*)> assign, bool wantsNode);
    void ResourceRef(const char* name, std::shared_ptr<Resource>& value,
                     std::shared_ptr<Resource> (*load)(const std::string&));
    bool BeginArray(const char* name, size_t& size);
    void EnterElement(size_t index);
    void LeaveElement();
    void EndArray();
    bool BeginRecord(const char* name);
    void EndRecord();
    nlohmann::ordered_json* Slot(const char* name, bool create);
    // Logs that the value at field name is not what the field holds; the field keeps its value.
    void Reject(const char* name, const std::string& expected) const;
    template <class T> void Number(const char* name, T& value);
    template <int N, class V> void Vector(const char* name, V& value);

    std::vector<nlohmann::ordered_json*> stack_;
    std::vector<std::string> path_; // field names and indices leading to the current slot
    bool reading_;
    TemplateContext& context_;
    std::string scope_;
};

} // namespace Engine

#include "Engine/Resources/ResourceLoad.h"

template <class T> std::shared_ptr<Engine::Resource> Engine::FieldIO::LoadResource(const std::string& path) {
    return Engine::LoadResourceOfType<T>(path);
}
