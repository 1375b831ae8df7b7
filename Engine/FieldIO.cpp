#include "Engine/FieldIO.h"

#include "Engine/Log.h"
#include "Engine/Template/TemplateContext.h"

#include <nlohmann/json.hpp>

namespace Engine {

using json = nlohmann::ordered_json;

FieldIO::FieldIO(json& data, bool reading, TemplateContext& context) : reading_(reading), context_(context) {
    stack_.push_back(&data);
}

json* FieldIO::Slot(const char* name, bool create) {
    json* current = stack_.back();
    if (!name || !*name) return current;
    if (create) return &(*current)[name];
    if (!current->is_object()) return nullptr;
    auto it = current->find(name);
    return it == current->end() ? nullptr : &*it;
}

namespace {
template <class T>
void Number(json* slot, bool reading, T& value, const char* name, const std::string& source) {
    if (!slot) return;
    if (!reading) {
        *slot = value;
        return;
    }
    if (slot->is_number() || slot->is_boolean())
        value = slot->get<T>();
    else if (!slot->is_null())
        Log::Error(std::string("field \"") + name + "\" expects a number", source);
}

template <int N, class V>
void Vector(json* slot, bool reading, V& value, const char* name, const std::string& source) {
    if (!slot) return;
    if (!reading) {
        *slot = json::array();
        for (int i = 0; i < N; ++i)
            slot->push_back(value[i]);
        return;
    }
    if (slot->is_number()) {
        value = V(slot->get<float>());
        return;
    }
    if (!slot->is_array() || slot->size() < static_cast<size_t>(N)) {
        if (!slot->is_null())
            Log::Error(std::string("field \"") + name + "\" expects " + std::to_string(N) + " numbers",
                       source);
        return;
    }
    for (int i = 0; i < N; ++i)
        value[i] = (*slot)[i].get<float>();
}
} // namespace

void FieldIO::operator()(const char* name, int& value) {
    Number(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, unsigned& value) {
    Number(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, long long& value) {
    Number(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, float& value) {
    Number(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, double& value) {
    Number(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, bool& value) {
    Number(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}

void FieldIO::operator()(const char* name, std::string& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_)
        *slot = value;
    else if (slot->is_string())
        value = slot->get<std::string>();
    else if (!slot->is_null())
        Log::Error(std::string("field \"") + name + "\" expects a text", context_.SourcePath());
}

void FieldIO::operator()(const char* name, glm::vec2& value) {
    Vector<2>(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, glm::vec3& value) {
    Vector<3>(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}
void FieldIO::operator()(const char* name, glm::vec4& value) {
    Vector<4>(Slot(name, !reading_), reading_, value, name, context_.SourcePath());
}

void FieldIO::operator()(const char* name, glm::quat& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = json::array({value.x, value.y, value.z, value.w});
        return;
    }
    if (slot->is_array() && slot->size() == 4) {
        value = glm::quat((*slot)[3].get<float>(), (*slot)[0].get<float>(), (*slot)[1].get<float>(),
                          (*slot)[2].get<float>());
    } else if (slot->is_array() && slot->size() == 3) {
        glm::vec3 r = glm::radians(
            glm::vec3((*slot)[0].get<float>(), (*slot)[1].get<float>(), (*slot)[2].get<float>()));
        value = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    } else if (!slot->is_null()) {
        Log::Error(std::string("field \"") + name + "\" expects a rotation", context_.SourcePath());
    }
}

void FieldIO::operator()(const char* name, Color& value) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = json::array({value.r, value.g, value.b, value.a});
        return;
    }
    if (slot->is_array() && slot->size() >= 3) {
        value = Color((*slot)[0].get<float>(), (*slot)[1].get<float>(), (*slot)[2].get<float>(),
                      slot->size() > 3 ? (*slot)[3].get<float>() : 1.0f);
    } else if (slot->is_string()) {
        // "#RRGGBB" or "#RRGGBBAA", convenient in hand-written templates.
        std::string s = slot->get<std::string>();
        unsigned v = 0;
        bool ok = s.size() >= 7 && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(s[i]));
        if (ok && (s.size() == 7 || s.size() == 9)) {
            v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
            if (s.size() == 7) v = (v << 8) | 0xFF;
            value = Color(((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f,
                          ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f);
        } else {
            Log::Error(std::string("field \"") + name + "\" has an unreadable colour \"" + s + "\"",
                       context_.SourcePath());
        }
    } else if (!slot->is_null()) {
        Log::Error(std::string("field \"") + name + "\" expects a colour", context_.SourcePath());
    }
}

void FieldIO::ObjectRef(const char* name, Object* current, Object* (*cast)(Object*),
                        std::function<void(Object*)> assign, bool wantsNode) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        *slot = context_.RefFor(current);
        return;
    }
    context_.Defer(*slot, cast, std::move(assign), wantsNode);
}

void FieldIO::ResourceRef(const char* name, std::shared_ptr<Resource>& value,
                          std::shared_ptr<Resource> (*load)(const std::string&)) {
    json* slot = Slot(name, !reading_);
    if (!slot) return;
    if (!reading_) {
        if (value && value->Path().empty())
            Log::Warning(std::string("field \"") + name + "\" holds an unnamed resource; a copy drops it");
        *slot = value && !value->Path().empty() ? json(value->Path()) : json(nullptr);
        return;
    }
    if (slot->is_null()) {
        value = nullptr;
    } else if (slot->is_string()) {
        value = load(slot->get<std::string>());
        if (!value)
            Log::Error("missing resource \"" + slot->get<std::string>() + "\" for field \"" + name + "\"",
                       context_.SourcePath());
    } else {
        Log::Error(std::string("field \"") + name + "\" expects a resource path", context_.SourcePath());
    }
}

bool FieldIO::BeginArray(const char* name, size_t& size) {
    json* slot = Slot(name, !reading_);
    if (!slot) return false;
    if (reading_) {
        if (!slot->is_array()) {
            if (!slot->is_null())
                Log::Error(std::string("field \"") + name + "\" expects a list", context_.SourcePath());
            return false;
        }
        size = slot->size();
    } else {
        *slot = json::array();
        for (size_t i = 0; i < size; ++i)
            slot->push_back(nullptr);
    }
    stack_.push_back(slot);
    return true;
}

void FieldIO::EnterElement(size_t index) {
    stack_.push_back(&(*stack_.back())[index]);
}
void FieldIO::LeaveElement() {
    stack_.pop_back();
}
void FieldIO::EndArray() {
    stack_.pop_back();
}

bool FieldIO::BeginRecord(const char* name) {
    json* slot = Slot(name, !reading_);
    if (!slot) return false;
    if (reading_ && !slot->is_object()) return false;
    if (!reading_) *slot = json::object();
    stack_.push_back(slot);
    return true;
}

void FieldIO::EndRecord() {
    stack_.pop_back();
}

} // namespace Engine
